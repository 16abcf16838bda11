#include "template/builtin/PackageParts.h"

#include "template/builtin/PartWriters.h"

using namespace Qt::StringLiterals;

namespace vellomark::builtin {

std::vector<PackagePart> packageParts(const Document& document,
                                      const DocumentProperties& properties, PackageKind kind)
{
    using namespace parts;
    MediaParts media;
    std::vector<PackagePart> parts;
    parts.push_back({u"[Content_Types].xml"_s, {}, {}, true});
    appendPropertiesParts(parts, document, properties);
    appendPresentationParts(parts, document, kind);
    appendThemePart(parts, document);
    appendMasterParts(parts, document, media);
    appendSlideParts(parts, document, media);
    media.append(parts);
    parts.front().data = contentTypesPart(parts);
    return parts;
}

} // namespace vellomark::builtin
