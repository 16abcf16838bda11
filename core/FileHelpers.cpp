#include "core/FileHelpers.h"

#include "core/Failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vellomark {

bool FileExists(QString path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.lastModified().isValid();
}

bool PlainFileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}

void RemoveFile(const QString& path)
{
    QCoreApplication::processEvents();
    if (QFile::remove(path))
        return;
    try {
        ForceDeleteFile(path);
    } catch (...) {
        // The file stays where it is; nobody is told.
    }
}

void ForceDeleteFile(const QString& path)
{
    const QFileInfo info(path);
    // Never change the permissions of whatever a symbolic link points at: only the
    // link itself is ever deleted.
    if (!info.isSymLink() && info.exists()) {
        QFile::setPermissions(path, info.permissions() | QFileDevice::WriteOwner |
                                        QFileDevice::WriteUser);
    }
    QFile file(path);
    if (!file.remove()) {
        throw Failure(QStringLiteral("Cannot delete \"%1\": %2")
                          .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

} // namespace vellomark
