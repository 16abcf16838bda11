#pragma once

#include <zip.h>

namespace vellomark::builtin {

// The functions of libzip that the packager calls. The program does not link libzip but
// loads it when the built-in engine starts making presentations, on a thread of its own,
// while their pictures are read and compressed: with the cryptography library it brings,
// which a template never uses, loading it took about a sixth of the program's start-up.
struct ZipFunctions
{
    decltype(&::zip_close) close;
    decltype(&::zip_discard) discard;
    decltype(&::zip_error_fini) error_fini;
    decltype(&::zip_error_init) error_init;
    decltype(&::zip_error_set) error_set;
    decltype(&::zip_error_strerror) error_strerror;
    decltype(&::zip_error_to_data) error_to_data;
    decltype(&::zip_file_add) file_add;
    decltype(&::zip_file_set_dostime) file_set_dostime;
    decltype(&::zip_file_set_external_attributes) file_set_external_attributes;
    decltype(&::zip_open_from_source) open_from_source;
    decltype(&::zip_set_file_compression) set_file_compression;
    decltype(&::zip_source_buffer) source_buffer;
    decltype(&::zip_source_free) source_free;
    decltype(&::zip_source_function_create) source_function_create;
    decltype(&::zip_source_seek_compute_offset) source_seek_compute_offset;
    decltype(&::zip_stat_init) stat_init;
    decltype(&::zip_strerror) strerror;
};

// Starts loading libzip on a thread of its own, unless it is loaded or being loaded;
// where no thread can be started, zipLibrary() loads it instead.
// Loading a library holds up every other load in the process while it lasts, so call
// this after the loads that are needed first.
void loadZipLibraryInBackground();

// libzip's functions: waits for a load under way, or loads the library now. Throws
// std::runtime_error naming the library and the cause when it cannot be loaded.
const ZipFunctions& zipLibrary();

} // namespace vellomark::builtin
