#include "template/builtin/TemplateFile.h"

#include "core/Failure.h"
#include "core/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace vellomark::builtin {

namespace {

// Beyond this many numbered files something else is wrong; stop rather than search on.
constexpr int lastNumber = 100000;

[[noreturn]] void cannotSave(const QString& path, const QString& cause)
{
    throw Failure(
        u"Cannot save the template \"%1\": %2"_s.arg(QDir::toNativeSeparators(path), cause));
}

void makeFolder(const QString& folder, const QString& firstFile)
{
    std::error_code error;
#ifdef Q_OS_WIN
    // Wide names: a folder's name in any language, whatever the system's code page.
    const std::filesystem::path path(QDir::toNativeSeparators(folder).toStdWString());
#else
    const std::filesystem::path path(QFile::encodeName(folder).toStdString());
#endif
    std::filesystem::create_directories(path, error);
    if (error)
        cannotSave(firstFile, u"the folder \"%1\" cannot be created: %2"_s.arg(
                                  QDir::toNativeSeparators(folder),
                                  QString::fromLocal8Bit(error.message().c_str())));
}

// Flushes the operating system's buffers too, so a crash right after the rename cannot
// leave a named but empty file. False with the cause when it cannot.
bool syncToDisk(QFile& file, QString& cause)
{
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) == 0)
        return true;
    cause = systemErrorText(errno);
    return false;
#elif defined(Q_OS_WIN)
    if (::FlushFileBuffers(reinterpret_cast<HANDLE>(::_get_osfhandle(file.handle()))))
        return true;
    cause = windowsErrorText(::GetLastError());
    return false;
#else
    Q_UNUSED(file);
    Q_UNUSED(cause);
    return true;
#endif
}

// The content in a new hidden file in the folder, named so that nothing else uses it.
QString writeTemporaryFile(const QString& folder, const ContentWriter& write, const QString& target)
{
    for (int attempt = 0;; ++attempt) {
        const QString name = u".vellomark-%1.tmp"_s.arg(QRandomGenerator::global()->generate64(),
                                                        16, 16, QChar(u'0'));
        QFile file(QDir(folder).filePath(name));
        // Unbuffered, so that a failed write names its cause at once.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            if (file.exists() && attempt < 100)
                continue;
            cannotSave(target, file.errorString());
        }
        QString cause;
        try {
            write(file);
            if (!file.flush())
                cause = file.errorString();
            else
                syncToDisk(file, cause);
        } catch (const std::exception& e) {
            cause = QString::fromUtf8(e.what());
        }
        file.close();
        if (cause.isEmpty() && file.error() != QFileDevice::NoError)
            cause = file.errorString();
        if (!cause.isEmpty()) {
            file.remove();
            cannotSave(target, cause);
        }
        return file.fileName();
    }
}

enum class Move
{
    Done,
    TargetExists,
    Failed
};

// Moves the file to a name that must be free, in one step that cannot replace a file.
Move moveToFreeName(const QString& from, const QString& to, QString& cause)
{
#ifdef Q_OS_UNIX
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return Move::Done;
    if (errno == EEXIST)
        return Move::TargetExists;
    const bool unsupported = errno == EINVAL || errno == ENOSYS;
    if (!unsupported) {
        cause = systemErrorText(errno);
        return Move::Failed;
    }
#endif
    // Filesystems without the no-replace rename: a hard link refuses an existing name too.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return Move::Done;
    }
    if (errno == EEXIST)
        return Move::TargetExists;
    if (errno != EPERM && errno != EOPNOTSUPP) {
        cause = systemErrorText(errno);
        return Move::Failed;
    }
#elif defined(Q_OS_WIN)
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that is taken, in one step;
    // within one folder it is a rename, never a copy.
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
        return Move::Done;
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return Move::TargetExists;
    cause = windowsErrorText(error);
    return Move::Failed;
#endif
#ifndef Q_OS_WIN
    // The last resort, for filesystems with neither: QFile::rename refuses a name that is
    // taken when it looks, which leaves a short race that only such filesystems have.
    if (QFileInfo::exists(to))
        return Move::TargetExists;
    QFile file(from);
    if (file.rename(to))
        return Move::Done;
    if (QFileInfo::exists(to))
        return Move::TargetExists;
    cause = file.errorString();
    return Move::Failed;
#endif
}

} // namespace

void writeBytes(QIODevice& device, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // Writing the rest after a short write fails at once, and then gives the cause.
        const qint64 written = device.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            throw std::runtime_error(device.errorString().toStdString());
        done += written;
    }
}

QString numberedFileName(const QString& baseName, const QString& suffix, int number)
{
    if (number <= 1)
        return baseName + u'.' + suffix;
    return u"%1 %2.%3"_s.arg(baseName).arg(number).arg(suffix);
}

QString writeNewNumberedFile(const QString& folder, const QString& baseName, const QString& suffix,
                             const ContentWriter& write, int firstNumber)
{
    const QDir dir(folder);
    int number = firstNumber;
    while (number < lastNumber &&
           QFileInfo::exists(dir.filePath(numberedFileName(baseName, suffix, number))))
        ++number;
    const QString firstFree = dir.filePath(numberedFileName(baseName, suffix, number));

    makeFolder(folder, firstFree);
    const QString temporary = writeTemporaryFile(folder, write, firstFree);

    for (; number <= lastNumber; ++number) {
        const QString target = dir.filePath(numberedFileName(baseName, suffix, number));
        QString cause;
        switch (moveToFreeName(temporary, target, cause)) {
        case Move::Done:
            return target;
        case Move::TargetExists:
            continue;
        case Move::Failed:
            QFile::remove(temporary);
            cannotSave(target, cause);
        }
    }
    QFile::remove(temporary);
    cannotSave(firstFree, u"every numbered name up to %1 is taken"_s.arg(lastNumber));
}

void replaceFile(const QString& path, const ContentWriter& write)
{
    QSaveFile file(path);
    // Unbuffered, so that a failed write names its cause at once.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        cannotSave(path, file.errorString());
    try {
        write(file);
    } catch (const std::exception& e) {
        file.cancelWriting();
        cannotSave(path, QString::fromUtf8(e.what()));
    }
    if (!file.commit())
        cannotSave(path, file.errorString());
}

} // namespace vellomark::builtin
