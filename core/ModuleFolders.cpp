#include "core/ModuleFolders.h"

#include "core/ModuleLocation.h"

#include <QCoreApplication>
#include <QDir>

namespace vellomark {

QStringList moduleFolders()
{
    const QString fromEnvironment = qEnvironmentVariable("VELLOMARK_PLUGIN_PATH");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment.split(QDir::listSeparator(), Qt::SkipEmptyParts);

    QStringList folders;
    if (QCoreApplication::instance()) {
        const QDir executableFolder(QCoreApplication::applicationDirPath());
        folders << QDir::cleanPath(
                       executableFolder.filePath(QStringLiteral(VELLOMARK_MODULE_FOLDER)))
                << QDir::cleanPath(executableFolder.filePath(
                       QStringLiteral(VELLOMARK_INSTALLED_MODULE_FOLDER)));
    }
    return folders;
}

} // namespace vellomark
