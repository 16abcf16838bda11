#include "core/RegularFile.h"

#include "core/SystemError.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace vellomark {

namespace {

OpenedFile failed(QString problem)
{
    return {nullptr, std::move(problem)};
}

#ifdef Q_OS_UNIX

OpenedFile failedWithError(int error)
{
    switch (error) {
    case ENOENT:
        return failed(u"there is no such file"_s);
    case EACCES:
    case EPERM:
        return failed(u"Vellomark is not allowed to read it"_s);
    case ENOTDIR:
        return failed(u"a part of its path is not a folder"_s);
    default:
        return failed(u"it cannot be opened: %1"_s.arg(systemErrorText(error)));
    }
}

// Why a file of this type is not the kind of file it should be; empty for an ordinary file.
QString typeProblem(mode_t mode, const QString& kind)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return u"it is a folder, not a "_s + kind;
    if (S_ISFIFO(mode))
        return u"it is a pipe, not a "_s + kind;
    if (S_ISSOCK(mode))
        return u"it is a socket, not a "_s + kind;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return u"it is a device, not a "_s + kind;
    return u"it is not an ordinary file"_s;
}

#endif

#ifdef Q_OS_WIN

OpenedFile failedWithError(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return failed(u"there is no such file"_s);
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
        return failed(u"its name is not a valid file name"_s);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return failed(u"Vellomark is not allowed to read it"_s);
    default:
        return failed(u"it cannot be opened: %1"_s.arg(windowsErrorText(error)));
    }
}

// Why what the handle opened is not the kind of file it should be; empty for a file on disk.
QString typeProblem(HANDLE handle, const QString& kind)
{
    switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK: {
        BY_HANDLE_FILE_INFORMATION information{};
        if (!::GetFileInformationByHandle(handle, &information))
            return u"it is not an ordinary file"_s;
        if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return u"it is a folder, not a "_s + kind;
        return {};
    }
    case FILE_TYPE_PIPE:
        return u"it is a pipe, not a "_s + kind;
    case FILE_TYPE_CHAR:
        return u"it is a device, not a "_s + kind;
    default:
        return u"it is not an ordinary file"_s;
    }
}

#endif

} // namespace

OpenedFile openRegularFile(const QString& path, const QString& kind)
{
    if (path.isEmpty())
        return failed(u"no file was named"_s);
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat status
    {};
    if (::stat(name.constData(), &status) != 0)
        return failedWithError(errno);
    if (QString problem = typeProblem(status.st_mode, kind); !problem.isEmpty())
        return failed(std::move(problem));
    int descriptor = -1;
    do {
        descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return failedWithError(errno);
    // The name may have been given to something else between the two looks.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        const QString problem = typeProblem(status.st_mode, kind);
        ::close(descriptor);
        return failed(problem.isEmpty() ? u"it changed while it was being opened"_s : problem);
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return failed(u"it cannot be opened: %1"_s.arg(file->errorString()));
    }
    return {std::move(file), {}};
#elif defined(Q_OS_WIN)
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    // A folder cannot be opened as a file: say so instead of "not allowed".
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return failed(u"it is a folder, not a "_s + kind);
    // Opened first and looked at through the handle: what is read is what was checked,
    // whatever the name is given to meanwhile; device names (NUL, CON, COM1, pipes) open
    // as devices and are refused here.
    HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return failedWithError(::GetLastError());
    if (QString problem = typeProblem(handle, kind); !problem.isEmpty()) {
        ::CloseHandle(handle);
        return failed(std::move(problem));
    }
    const int descriptor =
        ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        ::CloseHandle(handle);
        return failed(u"it cannot be opened: no file descriptor is free"_s);
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::_close(descriptor);
        return failed(u"it cannot be opened: %1"_s.arg(file->errorString()));
    }
    return {std::move(file), {}};
#else
    const QFileInfo info(path);
    if (!info.exists())
        return failed(u"there is no such file"_s);
    if (info.isDir())
        return failed(u"it is a folder, not a "_s + kind);
    if (!info.isFile())
        return failed(u"it is not an ordinary file"_s);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return failed(u"it cannot be opened: %1"_s.arg(file->errorString()));
    return {std::move(file), {}};
#endif
}

} // namespace vellomark
