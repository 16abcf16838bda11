#include "template/builtin/PackageParts.h"

#include "template/builtin/PngEncoder.h"
#include "template/builtin/XmlPart.h"

#include <QTimeZone>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace vellomark::builtin {

namespace {

const QString nsA = u"http://schemas.openxmlformats.org/drawingml/2006/main"_s;
const QString nsR = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"_s;
const QString nsP = u"http://schemas.openxmlformats.org/presentationml/2006/main"_s;
const QString nsRelationships = u"http://schemas.openxmlformats.org/package/2006/relationships"_s;
const QString relationshipType =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"_s;

const QString xmlPartType = u"application/vnd.openxmlformats-officedocument."_s;
const QString presentationType = xmlPartType + u"presentationml.presentation.main+xml"_s;
const QString templateType = xmlPartType + u"presentationml.template.main+xml"_s;
const QString relationshipsType = u"application/vnd.openxmlformats-package.relationships+xml"_s;
const QString pngType = u"image/png"_s;

const QString themeName = u"Vellomark"_s;
const QString fontName = u"Arial"_s;

// Ids of the master and its layouts share one range that starts where the file format
// wants it to.
constexpr qint64 masterId = 2147483648;
constexpr qint64 firstSlideId = 256;

QString number(qint64 n)
{
    return QString::number(n);
}

// A placeholder's box, from its share of the slide in thousandths.
struct Box
{
    qint64 x, y, cx, cy;
};

constexpr Box slideShare(qint64 x, qint64 y, qint64 cx, qint64 cy)
{
    return {slideWidthEmu * x / 1000, slideHeightEmu * y / 1000, slideWidthEmu * cx / 1000,
            slideHeightEmu * cy / 1000};
}

constexpr Box titleBox = slideShare(50, 40, 900, 167);
constexpr Box bodyBox = slideShare(50, 233, 900, 660);
constexpr Box centredTitleBox = slideShare(75, 310, 850, 210);
constexpr Box subtitleBox = slideShare(150, 567, 700, 255);

// What each placeholder kind is called and how it is marked.
enum class Placeholder
{
    Title,
    MasterBody,
    Body,
    CentredTitle,
    Subtitle
};

struct PlaceholderInfo
{
    QString type; // empty: the content placeholder, which has no type of its own
    QString index;
    QString name;
};

PlaceholderInfo placeholderInfo(Placeholder placeholder)
{
    switch (placeholder) {
    case Placeholder::Title:
        return {u"title"_s, {}, u"Title"_s};
    case Placeholder::MasterBody:
        return {u"body"_s, u"1"_s, u"Text Placeholder"_s};
    case Placeholder::Body:
        return {{}, u"1"_s, u"Content Placeholder"_s};
    case Placeholder::CentredTitle:
        return {u"ctrTitle"_s, {}, u"Title"_s};
    case Placeholder::Subtitle:
        return {u"subTitle"_s, u"1"_s, u"Subtitle"_s};
    }
    return {};
}

QString layoutPartName(SlideLayout layout)
{
    return layout == SlideLayout::Title ? u"slideLayout1.xml"_s : u"slideLayout2.xml"_s;
}

// ---- Elements shared by several parts ---------------------------------------------------

void relationship(XmlPart& x, int id, const QString& type, const QString& target)
{
    x.empty(u"Relationship"_s,
            {{u"Id"_s, u"rId"_s + number(id)}, {u"Type"_s, type}, {u"Target"_s, target}});
}

void schemeColour(XmlPart& x, const QString& value)
{
    x.empty(u"a:schemeClr"_s, {{u"val"_s, value}});
}

void solidSchemeFill(XmlPart& x, const QString& value)
{
    x.start(u"a:solidFill"_s);
    schemeColour(x, value);
    x.end();
}

void offsetAndExtent(XmlPart& x, const Box& box)
{
    x.empty(u"a:off"_s, {{u"x"_s, number(box.x)}, {u"y"_s, number(box.y)}});
    x.empty(u"a:ext"_s, {{u"cx"_s, number(box.cx)}, {u"cy"_s, number(box.cy)}});
}

void groupShapeProperties(XmlPart& x)
{
    x.start(u"p:nvGrpSpPr"_s);
    x.empty(u"p:cNvPr"_s, {{u"id"_s, u"1"_s}, {u"name"_s, QString()}});
    x.empty(u"p:cNvGrpSpPr"_s);
    x.empty(u"p:nvPr"_s);
    x.end();
    x.start(u"p:grpSpPr"_s);
    x.start(u"a:xfrm"_s);
    offsetAndExtent(x, {0, 0, 0, 0});
    x.empty(u"a:chOff"_s, {{u"x"_s, u"0"_s}, {u"y"_s, u"0"_s}});
    x.empty(u"a:chExt"_s, {{u"cx"_s, u"0"_s}, {u"cy"_s, u"0"_s}});
    x.end();
    x.end();
}

void placeholderShapeName(XmlPart& x, Placeholder placeholder, int shapeId)
{
    const PlaceholderInfo info = placeholderInfo(placeholder);
    x.start(u"p:nvSpPr"_s);
    x.empty(u"p:cNvPr"_s,
            {{u"id"_s, number(shapeId)}, {u"name"_s, info.name + u' ' + number(shapeId - 1)}});
    x.start(u"p:cNvSpPr"_s);
    x.empty(u"a:spLocks"_s, {{u"noGrp"_s, u"1"_s}});
    x.end();
    x.start(u"p:nvPr"_s);
    if (info.type.isEmpty())
        x.empty(u"p:ph"_s, {{u"idx"_s, info.index}});
    else if (info.index.isEmpty())
        x.empty(u"p:ph"_s, {{u"type"_s, info.type}});
    else
        x.empty(u"p:ph"_s, {{u"type"_s, info.type}, {u"idx"_s, info.index}});
    x.end();
    x.end();
}

void shapeBox(XmlPart& x, const Box& box, bool withGeometry)
{
    x.start(u"p:spPr"_s);
    x.start(u"a:xfrm"_s);
    offsetAndExtent(x, box);
    x.end();
    if (withGeometry) {
        x.start(u"a:prstGeom"_s, {{u"prst"_s, u"rect"_s}});
        x.empty(u"a:avLst"_s);
        x.end();
    }
    x.end();
}

void promptParagraph(XmlPart& x, const QString& prompt, int level = 0)
{
    x.start(u"a:p"_s);
    if (level > 0)
        x.empty(u"a:pPr"_s, {{u"lvl"_s, number(level)}});
    x.start(u"a:r"_s);
    x.empty(u"a:rPr"_s, {{u"lang"_s, u"en-US"_s}});
    x.textElement(u"a:t"_s, prompt);
    x.end();
    x.empty(u"a:endParaRPr"_s, {{u"lang"_s, u"en-US"_s}});
    x.end();
}

void emptyParagraph(XmlPart& x)
{
    x.start(u"a:p"_s);
    x.empty(u"a:endParaRPr"_s, {{u"lang"_s, u"en-US"_s}});
    x.end();
}

void masterClrMapOverride(XmlPart& x)
{
    x.start(u"p:clrMapOvr"_s);
    x.empty(u"a:masterClrMapping"_s);
    x.end();
}

// Run properties of a text level: size in hundredths of a point, the theme's colour and
// its major (titles) or minor (everything else) font.
void levelRunProperties(XmlPart& x, int size, bool majorFont)
{
    const QString font = majorFont ? u"+mj-"_s : u"+mn-"_s;
    x.start(u"a:defRPr"_s, {{u"sz"_s, number(size)}, {u"kern"_s, u"1200"_s}});
    solidSchemeFill(x, u"tx1"_s);
    x.empty(u"a:latin"_s, {{u"typeface"_s, font + u"lt"_s}});
    x.empty(u"a:ea"_s, {{u"typeface"_s, font + u"ea"_s}});
    x.empty(u"a:cs"_s, {{u"typeface"_s, font + u"cs"_s}});
    x.end();
}

void levelParagraphStart(XmlPart& x, int level, qint64 marginLeft, qint64 indent,
                         const QString& align)
{
    const QString name = u"a:lvl"_s + number(level) + u"pPr"_s;
    if (indent != 0)
        x.start(name, {{u"marL"_s, number(marginLeft)},
                       {u"indent"_s, number(indent)},
                       {u"algn"_s, align},
                       {u"defTabSz"_s, u"914400"_s},
                       {u"rtl"_s, u"0"_s},
                       {u"eaLnBrk"_s, u"1"_s},
                       {u"latinLnBrk"_s, u"0"_s},
                       {u"hangingPunct"_s, u"1"_s}});
    else
        x.start(name, {{u"marL"_s, number(marginLeft)},
                       {u"algn"_s, align},
                       {u"defTabSz"_s, u"914400"_s},
                       {u"rtl"_s, u"0"_s},
                       {u"eaLnBrk"_s, u"1"_s},
                       {u"latinLnBrk"_s, u"0"_s},
                       {u"hangingPunct"_s, u"1"_s}});
}

// Nine plain levels of 18 point text, each indented half an inch more: the text outside
// placeholders.
void plainTextLevels(XmlPart& x)
{
    x.start(u"a:defPPr"_s);
    x.empty(u"a:defRPr"_s, {{u"lang"_s, u"en-US"_s}});
    x.end();
    for (int level = 1; level <= 9; ++level) {
        levelParagraphStart(x, level, 457200 * (level - 1), 0, u"l"_s);
        levelRunProperties(x, 1800, false);
        x.end();
    }
}

void spacingBefore(XmlPart& x, int percent)
{
    x.start(u"a:spcBef"_s);
    x.empty(u"a:spcPct"_s, {{u"val"_s, number(percent * 1000)}});
    x.end();
}

// ---- Backgrounds --------------------------------------------------------------------------

int percentThousandths(float share)
{
    return int(std::lround(double(share) * 100000.0));
}

void pictureFill(XmlPart& x, const BackgroundFill& fill, int pictureRelationship)
{
    x.start(u"a:blipFill"_s, {{u"dpi"_s, u"0"_s}, {u"rotWithShape"_s, u"1"_s}});
    const QString embed = u"rId"_s + number(pictureRelationship);
    if (fill.transparency > 0.0f) {
        x.start(u"a:blip"_s, {{u"r:embed"_s, embed}});
        x.empty(u"a:alphaModFix"_s,
                {{u"amt"_s, number(percentThousandths(1.0f - fill.transparency))}});
        x.end();
    } else {
        x.empty(u"a:blip"_s, {{u"r:embed"_s, embed}});
    }
    x.empty(u"a:srcRect"_s);
    x.start(u"a:stretch"_s);
    x.empty(u"a:fillRect"_s);
    x.end();
    x.end();
}

// The theme colour that stands for each of the automation platform's eight scheme colours.
QString themeColourName(int scheme)
{
    static const QString names[] = {u"bg1"_s,     u"tx1"_s,     u"bg2"_s,   u"tx2"_s,
                                    u"accent1"_s, u"accent2"_s, u"hlink"_s, u"folHlink"_s};
    return scheme >= 1 && scheme <= 8 ? names[scheme - 1] : u"bg1"_s;
}

void colourFill(XmlPart& x, const BackgroundFill& fill)
{
    x.start(u"a:solidFill"_s);
    QString element = u"a:schemeClr"_s;
    QString value = u"bg1"_s;
    if (fill.foreColor && fill.foreColor->kind == FillColour::Kind::Rgb) {
        element = u"a:srgbClr"_s;
        value = QString::asprintf("%02X%02X%02X", qRed(fill.foreColor->rgb),
                                  qGreen(fill.foreColor->rgb), qBlue(fill.foreColor->rgb));
    } else if (fill.foreColor) {
        value = themeColourName(fill.foreColor->scheme);
    }
    if (fill.transparency > 0.0f) {
        x.start(element, {{u"val"_s, value}});
        x.empty(u"a:alpha"_s, {{u"val"_s, number(percentThousandths(1.0f - fill.transparency))}});
        x.end();
    } else {
        x.empty(element, {{u"val"_s, value}});
    }
    x.end();
}

// pictureRelationship is the id of the picture's relationship, when the fill has one.
void background(XmlPart& x, const BackgroundFill& fill, int pictureRelationship)
{
    x.start(u"p:bg"_s);
    if (!fill.own) {
        x.start(u"p:bgRef"_s, {{u"idx"_s, u"1001"_s}});
        schemeColour(x, u"bg1"_s);
        x.end();
    } else {
        x.start(u"p:bgPr"_s);
        if (!fill.visible)
            x.empty(u"a:noFill"_s);
        else if (fill.picture)
            pictureFill(x, fill, pictureRelationship);
        else
            colourFill(x, fill);
        x.empty(u"a:effectLst"_s);
        x.end();
    }
    x.end();
}

bool showsPicture(const BackgroundFill& fill)
{
    return fill.own && fill.visible && fill.picture;
}

bool hasOwnBackground(const Slide& slide)
{
    return !slide.followMasterBackground;
}

// ---- Package-level parts ------------------------------------------------------------------

QByteArray rootRelationshipsPart()
{
    XmlPart x;
    x.start(u"Relationships"_s, {{u"xmlns"_s, nsRelationships}});
    relationship(x, 1, relationshipType + u"officeDocument"_s, u"ppt/presentation.xml"_s);
    relationship(x, 2,
                 u"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                 u"core-properties"_s,
                 u"docProps/core.xml"_s);
    relationship(x, 3, relationshipType + u"extended-properties"_s, u"docProps/app.xml"_s);
    x.end();
    return x.finish();
}

QString w3cdtf(const QDateTime& time)
{
    return time.toTimeZone(QTimeZone::utc()).toString(u"yyyy-MM-ddTHH:mm:ssZ"_s);
}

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
    x.textElement(u"dcterms:created"_s, w3cdtf(properties.created),
                  {{u"xsi:type"_s, u"dcterms:W3CDTF"_s}});
    x.textElement(u"dcterms:modified"_s, w3cdtf(properties.modified),
                  {{u"xsi:type"_s, u"dcterms:W3CDTF"_s}});
    x.end();
    return x.finish();
}

void headingPair(XmlPart& x, const QString& heading, int count)
{
    x.start(u"vt:variant"_s);
    x.textElement(u"vt:lpstr"_s, heading);
    x.end();
    x.start(u"vt:variant"_s);
    x.textElement(u"vt:i4"_s, number(count));
    x.end();
}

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
    x.textElement(u"PresentationFormat"_s, u"On-screen Show (4:3)"_s);
    x.textElement(u"Paragraphs"_s, u"0"_s);
    x.textElement(u"Slides"_s, number(qint64(document.slides.size())));
    x.textElement(u"Notes"_s, u"0"_s);
    x.textElement(u"HiddenSlides"_s, u"0"_s);
    x.textElement(u"MMClips"_s, u"0"_s);
    x.textElement(u"ScaleCrop"_s, u"false"_s);
    x.start(u"HeadingPairs"_s);
    x.start(u"vt:vector"_s, {{u"size"_s, u"4"_s}, {u"baseType"_s, u"variant"_s}});
    headingPair(x, u"Fonts Used"_s, 1);
    headingPair(x, u"Theme"_s, 1);
    x.end();
    x.end();
    x.start(u"TitlesOfParts"_s);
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

QByteArray contentTypesPart(const std::vector<PackagePart>& parts)
{
    XmlPart x;
    x.start(u"Types"_s,
            {{u"xmlns"_s, u"http://schemas.openxmlformats.org/package/2006/content-types"_s}});
    bool anyPng = false;
    for (const PackagePart& part : parts)
        anyPng = anyPng || part.contentType == pngType;
    if (anyPng)
        x.empty(u"Default"_s, {{u"Extension"_s, u"png"_s}, {u"ContentType"_s, pngType}});
    x.empty(u"Default"_s, {{u"Extension"_s, u"rels"_s}, {u"ContentType"_s, relationshipsType}});
    x.empty(u"Default"_s, {{u"Extension"_s, u"xml"_s}, {u"ContentType"_s, u"application/xml"_s}});
    for (const PackagePart& part : parts) {
        if (part.contentType.isEmpty() || part.contentType == pngType ||
            part.contentType == relationshipsType)
            continue;
        x.empty(u"Override"_s,
                {{u"PartName"_s, u'/' + part.name}, {u"ContentType"_s, part.contentType}});
    }
    x.end();
    return x.finish();
}

// ---- The presentation ---------------------------------------------------------------------

QByteArray presentationPart(const Document& document)
{
    XmlPart x;
    x.start(u"p:presentation"_s, {{u"xmlns:a"_s, nsA},
                                  {u"xmlns:r"_s, nsR},
                                  {u"xmlns:p"_s, nsP},
                                  {u"saveSubsetFonts"_s, u"1"_s}});
    x.start(u"p:sldMasterIdLst"_s);
    x.empty(u"p:sldMasterId"_s, {{u"id"_s, number(masterId)}, {u"r:id"_s, u"rId1"_s}});
    x.end();
    if (!document.slides.empty()) {
        x.start(u"p:sldIdLst"_s);
        for (qsizetype i = 0; i < qsizetype(document.slides.size()); ++i)
            x.empty(u"p:sldId"_s,
                    {{u"id"_s, number(firstSlideId + i)}, {u"r:id"_s, u"rId"_s + number(i + 2)}});
        x.end();
    }
    x.empty(u"p:sldSz"_s, {{u"cx"_s, number(slideWidthEmu)},
                           {u"cy"_s, number(slideHeightEmu)},
                           {u"type"_s, u"screen4x3"_s}});
    x.empty(u"p:notesSz"_s, {{u"cx"_s, number(slideHeightEmu)}, {u"cy"_s, number(slideWidthEmu)}});
    x.start(u"p:defaultTextStyle"_s);
    plainTextLevels(x);
    x.end();
    x.end();
    return x.finish();
}

QByteArray presentationRelationshipsPart(const Document& document)
{
    XmlPart x;
    x.start(u"Relationships"_s, {{u"xmlns"_s, nsRelationships}});
    int id = 1;
    relationship(x, id++, relationshipType + u"slideMaster"_s, u"slideMasters/slideMaster1.xml"_s);
    for (qsizetype i = 0; i < qsizetype(document.slides.size()); ++i)
        relationship(x, id++, relationshipType + u"slide"_s,
                     u"slides/slide"_s + number(i + 1) + u".xml"_s);
    relationship(x, id++, relationshipType + u"presProps"_s, u"presProps.xml"_s);
    relationship(x, id++, relationshipType + u"viewProps"_s, u"viewProps.xml"_s);
    relationship(x, id++, relationshipType + u"theme"_s, u"theme/theme1.xml"_s);
    relationship(x, id++, relationshipType + u"tableStyles"_s, u"tableStyles.xml"_s);
    x.end();
    return x.finish();
}

QByteArray presentationPropertiesPart()
{
    XmlPart x;
    x.start(u"p:presentationPr"_s, {{u"xmlns:a"_s, nsA}, {u"xmlns:r"_s, nsR}, {u"xmlns:p"_s, nsP}});
    x.end();
    return x.finish();
}

void viewScale(XmlPart& x, int percent)
{
    x.start(u"p:scale"_s);
    x.empty(u"a:sx"_s, {{u"n"_s, number(percent)}, {u"d"_s, u"100"_s}});
    x.empty(u"a:sy"_s, {{u"n"_s, number(percent)}, {u"d"_s, u"100"_s}});
    x.end();
    x.empty(u"p:origin"_s, {{u"x"_s, u"0"_s}, {u"y"_s, u"0"_s}});
}

QByteArray viewPropertiesPart()
{
    XmlPart x;
    x.start(u"p:viewPr"_s, {{u"xmlns:a"_s, nsA}, {u"xmlns:r"_s, nsR}, {u"xmlns:p"_s, nsP}});
    x.start(u"p:normalViewPr"_s);
    x.empty(u"p:restoredLeft"_s, {{u"sz"_s, u"15620"_s}});
    x.empty(u"p:restoredTop"_s, {{u"sz"_s, u"94660"_s}});
    x.end();
    x.start(u"p:slideViewPr"_s);
    x.start(u"p:cSldViewPr"_s);
    x.start(u"p:cViewPr"_s, {{u"varScale"_s, u"1"_s}});
    viewScale(x, 100);
    x.end();
    x.empty(u"p:guideLst"_s);
    x.end();
    x.end();
    x.start(u"p:notesTextViewPr"_s);
    x.start(u"p:cViewPr"_s);
    viewScale(x, 100);
    x.end();
    x.end();
    x.empty(u"p:gridSpacing"_s, {{u"cx"_s, u"76200"_s}, {u"cy"_s, u"76200"_s}});
    x.end();
    return x.finish();
}

QByteArray tableStylesPart()
{
    XmlPart x;
    // The default table style is one the presentation applications have built in.
    x.empty(u"a:tblStyleLst"_s,
            {{u"xmlns:a"_s, nsA}, {u"def"_s, u"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}"_s}});
    return x.finish();
}

// ---- The theme ----------------------------------------------------------------------------

void themeColour(XmlPart& x, const QString& name, const QString& rgb)
{
    x.start(u"a:"_s + name);
    x.empty(u"a:srgbClr"_s, {{u"val"_s, rgb}});
    x.end();
}

void colourScheme(XmlPart& x)
{
    x.start(u"a:clrScheme"_s, {{u"name"_s, themeName}});
    themeColour(x, u"dk1"_s, u"000000"_s);
    themeColour(x, u"lt1"_s, u"FFFFFF"_s);
    themeColour(x, u"dk2"_s, u"44546A"_s);
    themeColour(x, u"lt2"_s, u"E7E6E6"_s);
    themeColour(x, u"accent1"_s, u"4472C4"_s);
    themeColour(x, u"accent2"_s, u"ED7D31"_s);
    themeColour(x, u"accent3"_s, u"A5A5A5"_s);
    themeColour(x, u"accent4"_s, u"FFC000"_s);
    themeColour(x, u"accent5"_s, u"5B9BD5"_s);
    themeColour(x, u"accent6"_s, u"70AD47"_s);
    themeColour(x, u"hlink"_s, u"0563C1"_s);
    themeColour(x, u"folHlink"_s, u"954F72"_s);
    x.end();
}

void themeFont(XmlPart& x, const QString& name)
{
    x.start(name);
    x.empty(u"a:latin"_s, {{u"typeface"_s, fontName}});
    x.empty(u"a:ea"_s, {{u"typeface"_s, QString()}});
    x.empty(u"a:cs"_s, {{u"typeface"_s, QString()}});
    x.end();
}

void fontScheme(XmlPart& x)
{
    x.start(u"a:fontScheme"_s, {{u"name"_s, themeName}});
    themeFont(x, u"a:majorFont"_s);
    themeFont(x, u"a:minorFont"_s);
    x.end();
}

void gradientStop(XmlPart& x, int position, const QString& modifier, int value)
{
    x.start(u"a:gs"_s, {{u"pos"_s, number(position)}});
    x.start(u"a:schemeClr"_s, {{u"val"_s, u"phClr"_s}});
    x.empty(u"a:"_s + modifier, {{u"val"_s, number(value)}});
    x.end();
    x.end();
}

// A gentle top-to-bottom gradient of the placeholder colour.
void verticalGradient(XmlPart& x, int lightTint, int darkShade)
{
    x.start(u"a:gradFill"_s, {{u"rotWithShape"_s, u"1"_s}});
    x.start(u"a:gsLst"_s);
    gradientStop(x, 0, u"tint"_s, lightTint);
    gradientStop(x, 100000, u"shade"_s, darkShade);
    x.end();
    x.empty(u"a:lin"_s, {{u"ang"_s, u"5400000"_s}, {u"scaled"_s, u"0"_s}});
    x.end();
}

void lineStyle(XmlPart& x, int width)
{
    x.start(u"a:ln"_s, {{u"w"_s, number(width)},
                        {u"cap"_s, u"flat"_s},
                        {u"cmpd"_s, u"sng"_s},
                        {u"algn"_s, u"ctr"_s}});
    solidSchemeFill(x, u"phClr"_s);
    x.empty(u"a:prstDash"_s, {{u"val"_s, u"solid"_s}});
    x.empty(u"a:miter"_s, {{u"lim"_s, u"800000"_s}});
    x.end();
}

void effectStyle(XmlPart& x, bool shadow)
{
    x.start(u"a:effectStyle"_s);
    if (!shadow) {
        x.empty(u"a:effectLst"_s);
    } else {
        x.start(u"a:effectLst"_s);
        x.start(u"a:outerShdw"_s, {{u"blurRad"_s, u"57150"_s},
                                   {u"dist"_s, u"19050"_s},
                                   {u"dir"_s, u"5400000"_s},
                                   {u"algn"_s, u"ctr"_s},
                                   {u"rotWithShape"_s, u"0"_s}});
        x.start(u"a:srgbClr"_s, {{u"val"_s, u"000000"_s}});
        x.empty(u"a:alpha"_s, {{u"val"_s, u"63000"_s}});
        x.end();
        x.end();
        x.end();
    }
    x.end();
}

void formatScheme(XmlPart& x)
{
    x.start(u"a:fmtScheme"_s, {{u"name"_s, themeName}});
    x.start(u"a:fillStyleLst"_s);
    solidSchemeFill(x, u"phClr"_s);
    verticalGradient(x, 67000, 94000);
    verticalGradient(x, 94000, 78000);
    x.end();
    x.start(u"a:lnStyleLst"_s);
    lineStyle(x, 6350);
    lineStyle(x, 12700);
    lineStyle(x, 19050);
    x.end();
    x.start(u"a:effectStyleLst"_s);
    effectStyle(x, false);
    effectStyle(x, false);
    effectStyle(x, true);
    x.end();
    x.start(u"a:bgFillStyleLst"_s);
    solidSchemeFill(x, u"phClr"_s);
    x.start(u"a:solidFill"_s);
    x.start(u"a:schemeClr"_s, {{u"val"_s, u"phClr"_s}});
    x.empty(u"a:tint"_s, {{u"val"_s, u"95000"_s}});
    x.end();
    x.end();
    verticalGradient(x, 93000, 73000);
    x.end();
    x.end();
}

QByteArray themePart()
{
    XmlPart x;
    x.start(u"a:theme"_s, {{u"xmlns:a"_s, nsA}, {u"name"_s, themeName}});
    x.start(u"a:themeElements"_s);
    colourScheme(x);
    fontScheme(x);
    formatScheme(x);
    x.end();
    x.empty(u"a:objectDefaults"_s);
    x.empty(u"a:extraClrSchemeLst"_s);
    x.end();
    return x.finish();
}

// ---- The slide master ---------------------------------------------------------------------

void masterPlaceholder(XmlPart& x, Placeholder placeholder, int shapeId, const Box& box)
{
    x.start(u"p:sp"_s);
    placeholderShapeName(x, placeholder, shapeId);
    shapeBox(x, box, true);
    x.start(u"p:txBody"_s);
    x.start(u"a:bodyPr"_s, {{u"vert"_s, u"horz"_s},
                            {u"lIns"_s, u"91440"_s},
                            {u"tIns"_s, u"45720"_s},
                            {u"rIns"_s, u"91440"_s},
                            {u"bIns"_s, u"45720"_s},
                            {u"rtlCol"_s, u"0"_s},
                            {u"anchor"_s, placeholder == Placeholder::Title ? u"ctr"_s : u"t"_s}});
    x.empty(u"a:normAutofit"_s);
    x.end();
    x.empty(u"a:lstStyle"_s);
    if (placeholder == Placeholder::Title) {
        promptParagraph(x, u"Click to edit Master title style"_s);
    } else {
        promptParagraph(x, u"Click to edit Master text styles"_s);
        promptParagraph(x, u"Second level"_s, 1);
        promptParagraph(x, u"Third level"_s, 2);
        promptParagraph(x, u"Fourth level"_s, 3);
        promptParagraph(x, u"Fifth level"_s, 4);
    }
    x.end();
    x.end();
}

void masterColourMap(XmlPart& x)
{
    x.empty(u"p:clrMap"_s, {{u"bg1"_s, u"lt1"_s},
                            {u"tx1"_s, u"dk1"_s},
                            {u"bg2"_s, u"lt2"_s},
                            {u"tx2"_s, u"dk2"_s},
                            {u"accent1"_s, u"accent1"_s},
                            {u"accent2"_s, u"accent2"_s},
                            {u"accent3"_s, u"accent3"_s},
                            {u"accent4"_s, u"accent4"_s},
                            {u"accent5"_s, u"accent5"_s},
                            {u"accent6"_s, u"accent6"_s},
                            {u"hlink"_s, u"hlink"_s},
                            {u"folHlink"_s, u"folHlink"_s}});
}

void titleStyle(XmlPart& x)
{
    x.start(u"p:titleStyle"_s);
    levelParagraphStart(x, 1, 0, 0, u"ctr"_s);
    spacingBefore(x, 0);
    x.empty(u"a:buNone"_s);
    levelRunProperties(x, 4400, true);
    x.end();
    x.end();
}

// Bulleted levels, each smaller and further in, as presentation applications start out.
void bodyStyle(XmlPart& x)
{
    struct Level
    {
        qint64 marginLeft;
        qint64 indent;
        int size;
        QString bullet;
    };
    const Level levels[9] = {
        {342900, -342900, 3200, u"\u2022"_s},  {742950, -285750, 2800, u"\u2013"_s},
        {1143000, -228600, 2400, u"\u2022"_s}, {1600200, -228600, 2000, u"\u2013"_s},
        {2057400, -228600, 2000, u"\u00BB"_s}, {2514600, -228600, 2000, u"\u2022"_s},
        {2971800, -228600, 2000, u"\u2022"_s}, {3429000, -228600, 2000, u"\u2022"_s},
        {3886200, -228600, 2000, u"\u2022"_s},
    };
    x.start(u"p:bodyStyle"_s);
    for (int i = 0; i < 9; ++i) {
        levelParagraphStart(x, i + 1, levels[i].marginLeft, levels[i].indent, u"l"_s);
        spacingBefore(x, 20);
        x.empty(u"a:buFont"_s, {{u"typeface"_s, fontName}});
        x.empty(u"a:buChar"_s, {{u"char"_s, levels[i].bullet}});
        levelRunProperties(x, levels[i].size, false);
        x.end();
    }
    x.end();
}

void textStyles(XmlPart& x)
{
    x.start(u"p:txStyles"_s);
    titleStyle(x);
    bodyStyle(x);
    x.start(u"p:otherStyle"_s);
    plainTextLevels(x);
    x.end();
    x.end();
}

QByteArray slideMasterPart(const Document& document, int pictureRelationship)
{
    XmlPart x;
    x.start(u"p:sldMaster"_s, {{u"xmlns:a"_s, nsA}, {u"xmlns:r"_s, nsR}, {u"xmlns:p"_s, nsP}});
    x.start(u"p:cSld"_s);
    background(x, document.masterBackground, pictureRelationship);
    x.start(u"p:spTree"_s);
    groupShapeProperties(x);
    masterPlaceholder(x, Placeholder::Title, 2, titleBox);
    masterPlaceholder(x, Placeholder::MasterBody, 3, bodyBox);
    x.end();
    x.end();
    masterColourMap(x);
    x.start(u"p:sldLayoutIdLst"_s);
    x.empty(u"p:sldLayoutId"_s, {{u"id"_s, number(masterId + 1)}, {u"r:id"_s, u"rId1"_s}});
    x.empty(u"p:sldLayoutId"_s, {{u"id"_s, number(masterId + 2)}, {u"r:id"_s, u"rId2"_s}});
    x.end();
    textStyles(x);
    x.end();
    return x.finish();
}

QByteArray slideMasterRelationshipsPart(const QString& pictureName)
{
    XmlPart x;
    x.start(u"Relationships"_s, {{u"xmlns"_s, nsRelationships}});
    relationship(x, 1, relationshipType + u"slideLayout"_s,
                 u"../slideLayouts/"_s + layoutPartName(SlideLayout::Title));
    relationship(x, 2, relationshipType + u"slideLayout"_s,
                 u"../slideLayouts/"_s + layoutPartName(SlideLayout::TitleAndContent));
    relationship(x, 3, relationshipType + u"theme"_s, u"../theme/theme1.xml"_s);
    if (!pictureName.isEmpty())
        relationship(x, 4, relationshipType + u"image"_s, u"../media/"_s + pictureName);
    x.end();
    return x.finish();
}

constexpr int masterPictureRelationship = 4;

// ---- Slide layouts ------------------------------------------------------------------------

void layoutPlaceholder(XmlPart& x, Placeholder placeholder, int shapeId, const Box& box,
                       const QString& prompt)
{
    x.start(u"p:sp"_s);
    placeholderShapeName(x, placeholder, shapeId);
    shapeBox(x, box, false);
    x.start(u"p:txBody"_s);
    x.empty(u"a:bodyPr"_s);
    if (placeholder == Placeholder::Subtitle) {
        // A subtitle is centred text without bullets, a little smaller than body text.
        x.start(u"a:lstStyle"_s);
        x.start(u"a:lvl1pPr"_s,
                {{u"marL"_s, u"0"_s}, {u"indent"_s, u"0"_s}, {u"algn"_s, u"ctr"_s}});
        x.empty(u"a:buNone"_s);
        x.empty(u"a:defRPr"_s, {{u"sz"_s, u"2400"_s}});
        x.end();
        x.end();
    } else {
        x.empty(u"a:lstStyle"_s);
    }
    promptParagraph(x, prompt);
    x.end();
    x.end();
}

QByteArray slideLayoutPart(SlideLayout layout)
{
    const bool title = layout == SlideLayout::Title;
    XmlPart x;
    x.start(u"p:sldLayout"_s, {{u"xmlns:a"_s, nsA},
                               {u"xmlns:r"_s, nsR},
                               {u"xmlns:p"_s, nsP},
                               {u"type"_s, title ? u"title"_s : u"obj"_s},
                               {u"preserve"_s, u"1"_s}});
    x.start(u"p:cSld"_s, {{u"name"_s, title ? u"Title Slide"_s : u"Title and Content"_s}});
    x.start(u"p:spTree"_s);
    groupShapeProperties(x);
    if (title) {
        layoutPlaceholder(x, Placeholder::CentredTitle, 2, centredTitleBox,
                          u"Click to edit Master title style"_s);
        layoutPlaceholder(x, Placeholder::Subtitle, 3, subtitleBox,
                          u"Click to edit Master subtitle style"_s);
    } else {
        layoutPlaceholder(x, Placeholder::Title, 2, titleBox,
                          u"Click to edit Master title style"_s);
        layoutPlaceholder(x, Placeholder::Body, 3, bodyBox, u"Click to edit Master text styles"_s);
    }
    x.end();
    x.end();
    masterClrMapOverride(x);
    x.end();
    return x.finish();
}

QByteArray slideLayoutRelationshipsPart()
{
    XmlPart x;
    x.start(u"Relationships"_s, {{u"xmlns"_s, nsRelationships}});
    relationship(x, 1, relationshipType + u"slideMaster"_s, u"../slideMasters/slideMaster1.xml"_s);
    x.end();
    return x.finish();
}

// ---- Slides -------------------------------------------------------------------------------

void emptySlidePlaceholder(XmlPart& x, Placeholder placeholder, int shapeId)
{
    x.start(u"p:sp"_s);
    placeholderShapeName(x, placeholder, shapeId);
    x.empty(u"p:spPr"_s);
    x.start(u"p:txBody"_s);
    x.empty(u"a:bodyPr"_s);
    x.empty(u"a:lstStyle"_s);
    emptyParagraph(x);
    x.end();
    x.end();
}

constexpr int slidePictureRelationship = 2;

QByteArray slidePart(const Slide& slide)
{
    XmlPart x;
    x.start(u"p:sld"_s, {{u"xmlns:a"_s, nsA},
                         {u"xmlns:r"_s, nsR},
                         {u"xmlns:p"_s, nsP},
                         {u"showMasterSp"_s, slide.displayMasterShapes ? u"1"_s : u"0"_s}});
    x.start(u"p:cSld"_s);
    if (hasOwnBackground(slide))
        background(x, slide.background, slidePictureRelationship);
    x.start(u"p:spTree"_s);
    groupShapeProperties(x);
    if (slide.layout == SlideLayout::Title) {
        emptySlidePlaceholder(x, Placeholder::CentredTitle, 2);
        emptySlidePlaceholder(x, Placeholder::Subtitle, 3);
    } else {
        emptySlidePlaceholder(x, Placeholder::Title, 2);
        emptySlidePlaceholder(x, Placeholder::Body, 3);
    }
    x.end();
    x.end();
    masterClrMapOverride(x);
    x.end();
    return x.finish();
}

QByteArray slideRelationshipsPart(const Slide& slide, const QString& pictureName)
{
    XmlPart x;
    x.start(u"Relationships"_s, {{u"xmlns"_s, nsRelationships}});
    relationship(x, 1, relationshipType + u"slideLayout"_s,
                 u"../slideLayouts/"_s + layoutPartName(slide.layout));
    if (!pictureName.isEmpty())
        relationship(x, slidePictureRelationship, relationshipType + u"image"_s,
                     u"../media/"_s + pictureName);
    x.end();
    return x.finish();
}

// ---- Media --------------------------------------------------------------------------------

// Each distinct picture once, named in the order the master and the slides show them.
class MediaParts
{
public:
    QString nameOf(const BackgroundFill& fill)
    {
        if (!showsPicture(fill))
            return {};
        const auto found = m_names.find(fill.picture.get());
        if (found != m_names.end())
            return found->second;
        const QString name = u"image"_s + number(qint64(m_pictures.size()) + 1) + u".png"_s;
        m_names.emplace(fill.picture.get(), name);
        m_pictures.push_back(fill.picture.get());
        return name;
    }

    void append(std::vector<PackagePart>& parts) const
    {
        for (const QImage* picture : m_pictures)
            parts.push_back(
                {u"ppt/media/"_s + m_names.at(picture), pngType, encodePng(*picture), false});
    }

private:
    std::map<const QImage*, QString> m_names;
    std::vector<const QImage*> m_pictures;
};

} // namespace

std::vector<PackagePart> packageParts(const Document& document,
                                      const DocumentProperties& properties, PackageKind kind)
{
    const QString slideType = xmlPartType + u"presentationml.slide+xml"_s;
    const QString layoutType = xmlPartType + u"presentationml.slideLayout+xml"_s;

    MediaParts media;
    const QString masterPicture = media.nameOf(document.masterBackground);

    std::vector<PackagePart> parts;
    parts.push_back({u"[Content_Types].xml"_s, {}, {}, true});
    parts.push_back({u"_rels/.rels"_s, relationshipsType, rootRelationshipsPart(), true});
    parts.push_back({u"docProps/core.xml"_s,
                     u"application/vnd.openxmlformats-package.core-properties+xml"_s,
                     corePropertiesPart(properties), true});
    parts.push_back({u"docProps/app.xml"_s, xmlPartType + u"extended-properties+xml"_s,
                     appPropertiesPart(document, properties.creator), true});
    parts.push_back({u"ppt/presentation.xml"_s,
                     kind == PackageKind::Template ? templateType : presentationType,
                     presentationPart(document), true});
    parts.push_back({u"ppt/_rels/presentation.xml.rels"_s, relationshipsType,
                     presentationRelationshipsPart(document), true});
    parts.push_back({u"ppt/presProps.xml"_s, xmlPartType + u"presentationml.presProps+xml"_s,
                     presentationPropertiesPart(), true});
    parts.push_back({u"ppt/viewProps.xml"_s, xmlPartType + u"presentationml.viewProps+xml"_s,
                     viewPropertiesPart(), true});
    parts.push_back({u"ppt/tableStyles.xml"_s, xmlPartType + u"presentationml.tableStyles+xml"_s,
                     tableStylesPart(), true});
    parts.push_back({u"ppt/theme/theme1.xml"_s, xmlPartType + u"theme+xml"_s, themePart(), true});
    parts.push_back({u"ppt/slideMasters/slideMaster1.xml"_s,
                     xmlPartType + u"presentationml.slideMaster+xml"_s,
                     slideMasterPart(document, masterPictureRelationship), true});
    parts.push_back({u"ppt/slideMasters/_rels/slideMaster1.xml.rels"_s, relationshipsType,
                     slideMasterRelationshipsPart(masterPicture), true});
    for (SlideLayout layout : {SlideLayout::Title, SlideLayout::TitleAndContent}) {
        const QString name = layoutPartName(layout);
        parts.push_back({u"ppt/slideLayouts/"_s + name, layoutType, slideLayoutPart(layout), true});
        parts.push_back({u"ppt/slideLayouts/_rels/"_s + name + u".rels"_s, relationshipsType,
                         slideLayoutRelationshipsPart(), true});
    }
    for (qsizetype i = 0; i < qsizetype(document.slides.size()); ++i) {
        const Slide& slide = document.slides[size_t(i)];
        const QString name = u"slide"_s + number(i + 1) + u".xml"_s;
        const QString picture =
            hasOwnBackground(slide) ? media.nameOf(slide.background) : QString();
        parts.push_back({u"ppt/slides/"_s + name, slideType, slidePart(slide), true});
        parts.push_back({u"ppt/slides/_rels/"_s + name + u".rels"_s, relationshipsType,
                         slideRelationshipsPart(slide, picture), true});
    }
    media.append(parts);

    parts.front().data = contentTypesPart(parts);
    return parts;
}

} // namespace vellomark::builtin
