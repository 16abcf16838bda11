#include "template/builtin/ZipLibrary.h"

#include "core/RuntimeLibrary.h"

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

// The failure as a sentence of its own.
std::string sentence(const QString& failure)
{
    return QString(failure.left(1).toUpper() + failure.mid(1)).toStdString();
}

LoadedLibrary load()
{
    // The library whose header the program was built with, by its major version.
    RuntimeLibrary library(QStringLiteral(VELLOMARK_RUNTIME_LIBRARY_NAME),
                           VELLOMARK_RUNTIME_LIBRARY_VERSION, QStringLiteral("the zip library"));
    LoadedLibrary loaded;
    if (!library.load()) {
        loaded.failure = sentence(library.failure());
        return loaded;
    }
    ZipFunctions& f = loaded.functions;
    library.resolve(f.close, "zip_close");
    library.resolve(f.discard, "zip_discard");
    library.resolve(f.error_fini, "zip_error_fini");
    library.resolve(f.error_init, "zip_error_init");
    library.resolve(f.error_set, "zip_error_set");
    library.resolve(f.error_strerror, "zip_error_strerror");
    library.resolve(f.error_to_data, "zip_error_to_data");
    library.resolve(f.file_add, "zip_file_add");
    library.resolve(f.file_set_dostime, "zip_file_set_dostime");
    library.resolve(f.file_set_external_attributes, "zip_file_set_external_attributes");
    library.resolve(f.open_from_source, "zip_open_from_source");
    library.resolve(f.set_file_compression, "zip_set_file_compression");
    library.resolve(f.source_buffer, "zip_source_buffer");
    library.resolve(f.source_free, "zip_source_free");
    library.resolve(f.source_function_create, "zip_source_function_create");
    library.resolve(f.source_seek_compute_offset, "zip_source_seek_compute_offset");
    library.resolve(f.stat_init, "zip_stat_init");
    library.resolve(f.strerror, "zip_strerror");
    if (!library.failure().isEmpty())
        loaded.failure = sentence(library.failure());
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
