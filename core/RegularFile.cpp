#include "core/RegularFile.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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
        return failed(
            u"it cannot be opened: %1"_s.arg(QString::fromLocal8Bit(std::strerror(error))));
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
