#include "template/builtin/ZipLibrary.h"

#include <QLibrary>
#include <QtGlobal>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>

#ifdef Q_OS_LINUX
#include <pthread.h>
#include <sched.h>
#endif

namespace vellomark::builtin {

namespace {

struct LoadedLibrary
{
    ZipFunctions functions{};
    std::string failure; // empty when every function was found
};

template <typename Function>
void resolve(QLibrary& library, Function& function, const char* name, std::string& failure)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function && failure.empty())
        failure = "The zip library " + library.fileName().toStdString() + " has no function " +
                  name + ": " + library.errorString().toStdString();
}

LoadedLibrary load()
{
    // The library whose header the program was built with, by its major version.
    QLibrary library(QStringLiteral(VELLOMARK_ZIP_LIBRARY_NAME), VELLOMARK_ZIP_LIBRARY_VERSION);
    LoadedLibrary loaded;
    if (!library.load()) {
        loaded.failure = "The zip library cannot be loaded: " + library.errorString().toStdString();
        return loaded;
    }
    ZipFunctions& f = loaded.functions;
    std::string& failure = loaded.failure;
    resolve(library, f.close, "zip_close", failure);
    resolve(library, f.discard, "zip_discard", failure);
    resolve(library, f.error_fini, "zip_error_fini", failure);
    resolve(library, f.error_init, "zip_error_init", failure);
    resolve(library, f.error_set, "zip_error_set", failure);
    resolve(library, f.error_strerror, "zip_error_strerror", failure);
    resolve(library, f.error_to_data, "zip_error_to_data", failure);
    resolve(library, f.file_add, "zip_file_add", failure);
    resolve(library, f.file_set_dostime, "zip_file_set_dostime", failure);
    resolve(library, f.file_set_external_attributes, "zip_file_set_external_attributes", failure);
    resolve(library, f.open_from_source, "zip_open_from_source", failure);
    resolve(library, f.set_file_compression, "zip_set_file_compression", failure);
    resolve(library, f.source_buffer, "zip_source_buffer", failure);
    resolve(library, f.source_free, "zip_source_free", failure);
    resolve(library, f.source_function_create, "zip_source_function_create", failure);
    resolve(library, f.source_seek_compute_offset, "zip_source_seek_compute_offset", failure);
    resolve(library, f.stat_init, "zip_stat_init", failure);
    resolve(library, f.strerror, "zip_strerror", failure);
    // The library stays loaded for the rest of the process: QLibrary unloads only when
    // asked to.
    return loaded;
}

// Moves the calling thread off the processor that `creator` runs on, where it would
// otherwise start and wait its turn: a new thread moves to an idle processor only when the
// scheduler balances the load, which on some virtual machines takes longer than loading
// the library does.
void leaveProcessor(int creator)
{
#ifdef Q_OS_LINUX
    cpu_set_t allowed;
    if (creator < 0 || ::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    CPU_CLR(creator, &allowed);
    if (CPU_COUNT(&allowed) > 0)
        ::pthread_setaffinity_np(::pthread_self(), sizeof allowed, &allowed);
#else
    Q_UNUSED(creator);
#endif
}

int currentProcessor()
{
#ifdef Q_OS_LINUX
    return ::sched_getcpu();
#else
    return -1;
#endif
}

std::mutex loadMutex;
std::shared_future<LoadedLibrary> loading; // valid once a load has started

} // namespace

void loadZipLibraryInBackground()
{
    const int creator = currentProcessor();
    std::lock_guard lock(loadMutex);
    if (loading.valid())
        return;
    try {
        loading = std::async(std::launch::async, [creator] {
                      leaveProcessor(creator);
                      return load();
                  }).share();
    } catch (const std::system_error&) {
        // No thread to be had: zipLibrary() loads the library when it is needed.
    }
}

const ZipFunctions& zipLibrary()
{
    std::shared_future<LoadedLibrary> library;
    {
        std::lock_guard lock(loadMutex);
        // Loads here, on this thread, when no load was started before.
        if (!loading.valid())
            loading = std::async(std::launch::deferred, load).share();
        library = loading;
    }
    const LoadedLibrary& loaded = library.get();
    if (!loaded.failure.empty())
        throw std::runtime_error(loaded.failure);
    return loaded.functions;
}

} // namespace vellomark::builtin
