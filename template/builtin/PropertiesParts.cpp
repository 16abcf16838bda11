// The package's own parts: its relationships, the document properties and the list of
// content types.

#include "template/builtin/PartWriters.h"

#include <QTimeZone>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellomark::builtin::parts {

namespace {

// Converts to UTC before formatting, so 14:30 at UTC+2 is written as 12:30:00Z; fractions of a
// second are dropped.
QString w3cdtf(const QDateTime& time)
{
    return time.toTimeZone(QTimeZone::utc()).toString(u"yyyy-MM-ddTHH:mm:ssZ"_s);
}

// The creator fills both the creator and the last-modified-by fields, and the revision is always
// 1.
QByteArray corePropertiesPart(const DocumentProperties& properties)
{
    XmlPart x;
    x.start(u"cp:coreProperties"_s,
            {{u"xmlns:cp"_s,
              u"http://schemas.openxmlformats.org/package/2006/metadata/core-properties"_s},
             {u"xmlns:dc"_s, u"http://purl.org/dc/elements/1.1/"_s},
             {u"xmlns:dcterms"_s, u"http://purl.org/dc/terms/"_s},
             {u"xmlns:dcmitype"_s, u"http://purl.org/dc/dcmitype/"_s},
             {u"xmlns:xsi"_s, u"http://www.w3.org/2001/XMLSchema-instance"_s}});
    x.textElement(u"dc:title"_s, properties.title);
    x.textElement(u"dc:creator"_s, properties.creator);
    x.textElement(u"cp:lastModifiedBy"_s, properties.creator);
    x.textElement(u"cp:revision"_s, u"1"_s);
    // The xsi:type attribute is why the root declares the xsi namespace.
    x.textElement(u"dcterms:created"_s, w3cdtf(properties.created),
                  {{u"xsi:type"_s, u"dcterms:W3CDTF"_s}});
    x.textElement(u"dcterms:modified"_s, w3cdtf(properties.modified),
                  {{u"xsi:type"_s, u"dcterms:W3CDTF"_s}});
    x.end();
    return x.finish();
}

// Each call adds two variants, the heading and its count, so the heading pairs vector holds twice
// as many entries as there are calls.
void headingPair(XmlPart& x, const QString& heading, int count)
{
    x.start(u"vt:variant"_s);
    x.textElement(u"vt:lpstr"_s, heading);
    x.end();
    x.start(u"vt:variant"_s);
    x.textElement(u"vt:i4"_s, number(count));
    x.end();
}

// How presentation applications name the slide size in the document's properties.
QString presentationFormat(const SlideSize& size)
{
    // Only exact matches get a name; any other size, however close, is Custom.
    if (size == standardSlideSize)
        return u"On-screen Show (4:3)"_s;
    if (size == widescreenSlideSize)
        return u"Widescreen"_s;
    return u"Custom"_s;
}

// Apart from the application, the format and the slide count, every value here is fixed.
QByteArray appPropertiesPart(const Document& document, const QString& creator)
{
    XmlPart x;
    x.start(u"Properties"_s,
            {{u"xmlns"_s,
              u"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"_s},
             {u"xmlns:vt"_s,
              u"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"_s}});
    x.textElement(u"TotalTime"_s, u"0"_s);
    x.textElement(u"Words"_s, u"0"_s);
    x.textElement(u"Application"_s, creator);
    x.textElement(u"PresentationFormat"_s, presentationFormat(document.slideSize));
    x.textElement(u"Paragraphs"_s, u"0"_s);
    x.textElement(u"Slides"_s, number(qint64(document.slides.size())));
    x.textElement(u"Notes"_s, u"0"_s);
    x.textElement(u"HiddenSlides"_s, u"0"_s);
    x.textElement(u"MMClips"_s, u"0"_s);
    x.textElement(u"ScaleCrop"_s, u"false"_s);
    x.start(u"HeadingPairs"_s);
    // The size of 4 must equal the variants written: two headingPair calls of two each. Adding a
    // heading means raising it.
    x.start(u"vt:vector"_s, {{u"size"_s, u"4"_s}, {u"baseType"_s, u"variant"_s}});
    headingPair(x, u"Fonts Used"_s, 1);
    headingPair(x, u"Theme"_s, 1);
    x.end();
    x.end();
    x.start(u"TitlesOfParts"_s);
    // The size of 2 matches the two titles, listed in the order of the headings, one font then one
    // theme, as their counts of 1 say.
    x.start(u"vt:vector"_s, {{u"size"_s, u"2"_s}, {u"baseType"_s, u"lpstr"_s}});
    x.textElement(u"vt:lpstr"_s, fontName);
    x.textElement(u"vt:lpstr"_s, themeName);
    x.end();
    x.end();
    x.textElement(u"LinksUpToDate"_s, u"false"_s);
    x.textElement(u"SharedDoc"_s, u"false"_s);
    x.textElement(u"HyperlinksChanged"_s, u"false"_s);
    x.end();
    return x.finish();
}

} // namespace

// The package's root relationships: the main presentation part, the core properties, whose
// relationship type is a package one rather than an office one, and the extended properties.
void appendPropertiesParts(std::vector<PackagePart>& parts, const Document& document,
                           const DocumentProperties& properties)
{
    Relationships relationships;
    relationships.add(officeRelationship(u"officeDocument"_s), u"ppt/presentation.xml"_s);
    relationships.add(u"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                      u"core-properties"_s,
                      u"docProps/core.xml"_s);
    relationships.add(officeRelationship(u"extended-properties"_s), u"docProps/app.xml"_s);
    parts.push_back({u"_rels/.rels"_s, relationshipsType, relationships.part(), true});
    parts.push_back({u"docProps/core.xml"_s,
                     u"application/vnd.openxmlformats-package.core-properties+xml"_s,
                     corePropertiesPart(properties), true});
    parts.push_back({u"docProps/app.xml"_s, xmlPartType + u"extended-properties+xml"_s,
                     appPropertiesPart(document, properties.creator), true});
}

// Scans the parts it is given, so it must be called once every other part has been appended; a
// part added later gets no content type.
QByteArray contentTypesPart(const std::vector<PackagePart>& parts)
{
    XmlPart x;
    x.start(u"Types"_s,
            {{u"xmlns"_s, u"http://schemas.openxmlformats.org/package/2006/content-types"_s}});
    const auto any = [&parts](const QString& type) {
        return std::any_of(parts.begin(), parts.end(),
                           [&type](const PackagePart& part) { return part.contentType == type; });
    };
    // The png and jpeg defaults are written only when some part has that content type, so a
    // package without pictures declares neither.
    if (any(pngType))
        x.empty(u"Default"_s, {{u"Extension"_s, u"png"_s}, {u"ContentType"_s, pngType}});
    if (any(jpegType))
        x.empty(u"Default"_s, {{u"Extension"_s, u"jpeg"_s}, {u"ContentType"_s, jpegType}});
    x.empty(u"Default"_s, {{u"Extension"_s, u"rels"_s}, {u"ContentType"_s, relationshipsType}});
    x.empty(u"Default"_s, {{u"Extension"_s, u"xml"_s}, {u"ContentType"_s, u"application/xml"_s}});
    // Parts covered by a Default, and those with no content type, are skipped; every other part
    // gets an Override whose name gains a leading slash, so "ppt/presentation.xml" becomes
    // "/ppt/presentation.xml".
    for (const PackagePart& part : parts) {
        if (part.contentType.isEmpty() || part.contentType == pngType ||
            part.contentType == jpegType || part.contentType == relationshipsType)
            continue;
        x.empty(u"Override"_s,
                {{u"PartName"_s, u'/' + part.name}, {u"ContentType"_s, part.contentType}});
    }
    x.end();
    return x.finish();
}

} // namespace vellomark::builtin::parts
