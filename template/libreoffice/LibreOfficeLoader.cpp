#include "template/libreoffice/LibreOfficeLoader.h"

#include "core/ModuleFolders.h"
#include "template/libreoffice/PresenterPlugin.h"

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <exception>

namespace vellomark {

namespace {

QString moduleFileName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("vellomark_libreoffice.dll");
#else
    return QStringLiteral("vellomark_libreoffice.so");
#endif
}

// Loads one candidate; null with the reason when it is not a usable presenter module.
std::unique_ptr<presentation::Presenter> loadFrom(const QString& path, QString& whyNot)
{
    QPluginLoader loader(path);
    // The presenter's code and the UNO runtime's threads live in the module: it stays
    // loaded for the rest of the run.
    loader.setLoadHints(QLibrary::PreventUnloadHint);
    QObject* instance = loader.instance();
    if (!instance) {
        whyNot = QStringLiteral("The LibreOffice module \"%1\" cannot be loaded: %2")
                     .arg(QDir::toNativeSeparators(path), loader.errorString());
        return nullptr;
    }
    auto* plugin = qobject_cast<PresenterPlugin*>(instance);
    if (!plugin) {
        whyNot = QStringLiteral("\"%1\" is not a Vellomark presenter module")
                     .arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    try {
        if (auto presenter = plugin->createPresenter())
            return presenter;
        whyNot = QStringLiteral("The LibreOffice module \"%1\" gave no presenter")
                     .arg(QDir::toNativeSeparators(path));
    } catch (const std::exception& e) {
        whyNot = QStringLiteral("The LibreOffice module \"%1\" failed: %2")
                     .arg(QDir::toNativeSeparators(path), QString::fromUtf8(e.what()));
    }
    return nullptr;
}

} // namespace

QStringList libreOfficeModuleFolders()
{
    return moduleFolders();
}

std::unique_ptr<presentation::Presenter> loadLibreOfficePresenter(QString* whyNot)
{
    const QStringList folders = libreOfficeModuleFolders();
    QStringList failures;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(moduleFileName());
        if (!QFileInfo(path).isFile())
            continue;
        QString failure;
        if (auto presenter = loadFrom(path, failure))
            return presenter;
        failures << failure;
    }

    if (whyNot) {
        if (!failures.isEmpty()) {
            *whyNot = failures.join(QLatin1Char('\n'));
        } else {
            QStringList shown;
            for (const QString& folder : folders)
                shown << QDir::toNativeSeparators(folder);
            *whyNot =
                QStringLiteral("The LibreOffice module %1 is not in %2")
                    .arg(moduleFileName(), shown.isEmpty() ? QStringLiteral("any folder")
                                                           : shown.join(QStringLiteral(", ")));
        }
    }
    return nullptr;
}

} // namespace vellomark
