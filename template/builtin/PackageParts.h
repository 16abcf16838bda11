#pragma once

#include "template/builtin/Document.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace vellomark::builtin {

// One part of an OOXML package, as it goes into the zip.
struct PackagePart
{
    QString name; // inside the package, without the leading slash
    QString contentType;
    QByteArray data;
    bool compress = true; // pictures are compressed already
};

// Every part of the presentation package for the document, in the order they are
// zipped. The same document and properties always give the same parts, byte for byte.
std::vector<PackagePart> packageParts(const Document& document,
                                      const DocumentProperties& properties, PackageKind kind);

// The size of the 4:3 slides, in EMU.
inline constexpr qint64 slideWidthEmu = 9144000;
inline constexpr qint64 slideHeightEmu = 6858000;

} // namespace vellomark::builtin
