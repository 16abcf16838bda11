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

} // namespace vellomark::builtin
