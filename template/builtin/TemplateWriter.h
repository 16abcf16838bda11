#pragma once

#include "template/builtin/BuiltinEngine.h"
#include "template/builtin/Document.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace vellomark::builtin {

// The package kind a file's ending asks for (.potx or .pptx, any case), if any.
std::optional<PackageKind> packageKindFor(const QString& file);

// The whole package for the document, as the file's bytes.
QByteArray packageBytes(const Document& document, const DocumentProperties& properties,
                        PackageKind kind);

// Writes the document as a template where the settings say, tells the notifier and, when
// asked, hands the file to the desktop. The first presentation of an application takes
// an explicit output file; later ones (sequence 1, 2, ...) go beside it under new names.
// Never throws: every failure reaches the notifier.
void saveTemplate(const EngineSettings& settings, const Document& document,
                  const QDateTime& created, int sequence);

} // namespace vellomark::builtin
