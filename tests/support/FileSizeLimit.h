#pragma once

#include <QtGlobal>
#include <csignal>
#include <sys/resource.h>

namespace vellomark::testing {

// Limits the size of every file this process writes, as a full disk would, so that the
// write past the limit fails with its cause. SIGXFSZ is ignored as the program does:
// without that the kernel ends the process instead of failing the write.
inline bool limitFileSize(qint64 bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

} // namespace vellomark::testing
