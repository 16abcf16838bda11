#pragma once

// The package's parts by family, each family in a file of its own. Each appends its
// parts, with their relationship parts, in the order they are zipped.

#include "template/builtin/Document.h"
#include "template/builtin/PackageParts.h"
#include "template/builtin/PartElements.h"

#include <vector>

namespace vellomark::builtin::parts {

// The package's relationships and the document properties (core and extended).
void appendPropertiesParts(std::vector<PackagePart>& parts, const Document& document,
                           const DocumentProperties& properties);
// Lists every part with its content type; written last, zipped first.
QByteArray contentTypesPart(const std::vector<PackagePart>& parts);

// The presentation with its relationships, its properties, view and table styles.
void appendPresentationParts(std::vector<PackagePart>& parts, const Document& document,
                             PackageKind kind);

// The theme: colours (the look's, when the document has one), fonts and formats.
void appendThemePart(std::vector<PackagePart>& parts, const Document& document);

// The slide master and its two layouts, with their relationships; with a look, the designed
// master and its layouts instead.
void appendMasterParts(std::vector<PackagePart>& parts, const Document& document,
                       MediaParts& media);

// The master and the nine layouts of a designed template (the document has a look).
void appendDesignedMasterParts(std::vector<PackagePart>& parts, const Document& document,
                               MediaParts& media);

// The slides, with their relationships.
void appendSlideParts(std::vector<PackagePart>& parts, const Document& document, MediaParts& media);

} // namespace vellomark::builtin::parts
