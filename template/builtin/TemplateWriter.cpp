#include "template/builtin/TemplateWriter.h"

#include "core/Failure.h"
#include "template/builtin/DesktopOpener.h"
#include "template/builtin/PackageParts.h"
#include "template/builtin/Packager.h"
#include "template/builtin/TemplateFile.h"

#include <QDir>
#include <QFileInfo>
#include <new>

using namespace Qt::StringLiterals;

namespace vellomark::builtin {

namespace {

const QString templateBaseName = u"Vellomark Template"_s;

// Where the template goes and under which name it is announced before it exists.
struct Destination
{
    QString folder;
    QString baseName;
    QString suffix;
    QString replacedFile; // set when an existing file is to be replaced
    int firstNumber = 1;
    PackageKind kind = PackageKind::Template;
};

Destination destinationFor(const EngineSettings& settings, int sequence)
{
    if (settings.outputFile.isEmpty())
        return {settings.outputDirectory, templateBaseName, u"potx"_s, {}, 1,
                PackageKind::Template};
    const QFileInfo file(settings.outputFile);
    Destination destination{file.absolutePath(),
                            file.completeBaseName(),
                            file.suffix(),
                            {},
                            1,
                            packageKindFor(file.fileName()).value_or(PackageKind::Template)};
    if (sequence == 0)
        destination.replacedFile = file.absoluteFilePath();
    else
        destination.firstNumber = sequence + 1;
    return destination;
}

QString write(const Destination& destination, const std::vector<PackagePart>& parts)
{
    // Zipped straight into the file: the package is never held whole in memory.
    const ContentWriter zip = [&parts](QIODevice& device) {
        zipPackage(parts, device);
    };
    if (!destination.replacedFile.isEmpty()) {
        replaceFile(destination.replacedFile, zip);
        return destination.replacedFile;
    }
    return writeNewNumberedFile(destination.folder, destination.baseName, destination.suffix, zip,
                                destination.firstNumber);
}

QString intendedFile(const Destination& destination)
{
    if (!destination.replacedFile.isEmpty())
        return destination.replacedFile;
    return QDir(destination.folder)
        .filePath(
            numberedFileName(destination.baseName, destination.suffix, destination.firstNumber));
}

} // namespace

std::optional<PackageKind> packageKindFor(const QString& file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == u"potx")
        return PackageKind::Template;
    if (suffix == u"pptx")
        return PackageKind::Presentation;
    return std::nullopt;
}

QByteArray packageBytes(const Document& document, const DocumentProperties& properties,
                        PackageKind kind)
{
    return zipPackage(packageParts(document, properties, kind));
}

SavedTemplate saveTemplate(const EngineSettings& settings, const Document& document,
                           const QDateTime& created, int sequence)
{
    const auto failed = [&settings](const QString& text) {
        settings.notifier->engineFailed(text);
        return SavedTemplate{{}, text, nullptr};
    };
    const Destination destination = destinationFor(settings, sequence);
    const QString problem = settingsProblem(settings);
    if (!problem.isEmpty())
        return failed(problem);

    QString written;
    try {
        const DocumentProperties properties{templateBaseName, u"Vellomark"_s, created,
                                            QDateTime::currentDateTimeUtc()};
        written = write(destination, packageParts(document, properties, destination.kind));
    } catch (const Failure& failure) {
        return failed(failure.description());
    } catch (const std::bad_alloc&) {
        return failed(u"Cannot save the template \"%1\": there is not enough memory"_s.arg(
            QDir::toNativeSeparators(intendedFile(destination))));
    } catch (const std::exception& e) {
        return failed(u"Cannot save the template \"%1\": %2"_s.arg(
            QDir::toNativeSeparators(intendedFile(destination)), QString::fromUtf8(e.what())));
    }

    SavedTemplate saved{QDir::toNativeSeparators(written), {}, nullptr};
    settings.notifier->templateWritten(saved.file);
    if (settings.openWhenWritten)
        saved.opening = openOnDesktop(written, settings.notifier);
    return saved;
}

} // namespace vellomark::builtin
