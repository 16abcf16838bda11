#pragma once

#include "template/Presenter.h"
#include "template/builtin/BuiltinPresenter.h"
#include "template/builtin/Document.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

namespace vellomark::builtin {

// The package kind a file's ending asks for (.potx or .pptx, any case), if any.
std::optional<PackageKind> packageKindFor(const QString& file);

// The whole package for the document, as the file's bytes.
QByteArray packageBytes(const Document& document, const DocumentProperties& properties,
                        PackageKind kind);

// What became of a template: the file written (native separators), or why it could not
// be; and when it was handed to the desktop, how that goes.
struct SavedTemplate
{
    QString file;
    QString failure;
    std::shared_ptr<presentation::DesktopOpening> opening;
};

// Writes the document as a template where the settings say, tells the notifier and, when
// asked, hands the file to the desktop. The first presentation of an application takes
// an explicit output file; later ones (sequence 1, 2, ...) go beside it under new names.
// Never throws: every failure reaches the notifier, and the result.
SavedTemplate saveTemplate(const EngineSettings& settings, const Document& document,
                           const QDateTime& created, int sequence);

} // namespace vellomark::builtin
