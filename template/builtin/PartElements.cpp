#include "template/builtin/PartElements.h"

#include "template/builtin/PictureEncoder.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace vellomark::builtin::parts {

const QString nsA = u"http://schemas.openxmlformats.org/drawingml/2006/main"_s;
const QString nsR = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"_s;
const QString nsP = u"http://schemas.openxmlformats.org/presentationml/2006/main"_s;
const QString xmlPartType = u"application/vnd.openxmlformats-officedocument."_s;
const QString relationshipsType = u"application/vnd.openxmlformats-package.relationships+xml"_s;
const QString pngType = u"image/png"_s;
const QString jpegType = u"image/jpeg"_s;
const QString themeName = u"Vellomark"_s;
const QString fontName = u"Arial"_s;

QString number(qint64 n)
{
    return QString::number(n);
}

QString officeRelationship(const QString& name)
{
    return u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"_s + name;
}

QString Relationships::add(const QString& type, const QString& target)
{
    m_relationships.emplace_back(type, target);
    return u"rId"_s + number(qint64(m_relationships.size()));
}

QByteArray Relationships::part() const
{
    XmlPart x;
    x.start(u"Relationships"_s,
            {{u"xmlns"_s, u"http://schemas.openxmlformats.org/package/2006/relationships"_s}});
    qint64 id = 0;
    for (const auto& [type, target] : m_relationships)
        x.empty(u"Relationship"_s,
                {{u"Id"_s, u"rId"_s + number(++id)}, {u"Type"_s, type}, {u"Target"_s, target}});
    x.end();
    return x.finish();
}

namespace {

bool showsPicture(const BackgroundFill& fill)
{
    return fill.own && fill.visible && fill.picture;
}

} // namespace

QString MediaParts::nameOf(const BackgroundFill& fill)
{
    if (!showsPicture(fill))
        return {};
    const auto found = m_indexes.find(fill.picture.get());
    if (found != m_indexes.end())
        return m_pictures[found->second].name;
    EncodedPicture encoded = encodePicture(*fill.picture, fill.source);
    const bool jpeg = encoded.format == PictureFormat::Jpeg;
    const QString name =
        u"image"_s + number(qint64(m_pictures.size()) + 1) + (jpeg ? u".jpeg"_s : u".png"_s);
    m_indexes.emplace(fill.picture.get(), m_pictures.size());
    m_pictures.push_back({name, jpeg ? jpegType : pngType, std::move(encoded.data)});
    return name;
}

QString MediaParts::relationship(const BackgroundFill& fill, Relationships& relationships)
{
    const QString name = nameOf(fill);
    return name.isEmpty()
               ? QString()
               : relationships.add(officeRelationship(u"image"_s), u"../media/"_s + name);
}

void MediaParts::append(std::vector<PackagePart>& parts) const
{
    for (const Picture& picture : m_pictures)
        parts.push_back({u"ppt/media/"_s + picture.name, picture.contentType, picture.data, false});
}

namespace {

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

} // namespace

QString layoutPartName(SlideLayout layout)
{
    return layout == SlideLayout::Title ? u"slideLayout1.xml"_s : u"slideLayout2.xml"_s;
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

QString hexColour(presentation::AutomationColour colour)
{
    return QString::asprintf("%06X", unsigned(colour.rgb()));
}

LookColour lookColour(const presentation::SlideLook& look, presentation::AutomationColour colour)
{
    const presentation::SlideLook::Scheme& scheme = look.scheme;
    // What each name shows through the master's colour map, swapped for light text.
    const std::pair<QString, presentation::AutomationColour> mapped[] = {
        {u"tx1"_s, look.lightText ? scheme.light1 : scheme.dark1},
        {u"bg1"_s, look.lightText ? scheme.dark1 : scheme.light1},
        {u"tx2"_s, look.lightText ? scheme.light2 : scheme.dark2},
        {u"bg2"_s, look.lightText ? scheme.dark2 : scheme.light2}};
    for (const auto& [name, shown] : mapped) {
        if (shown.rgb() == colour.rgb())
            return {name, {}};
    }
    return {{}, hexColour(colour)};
}

LookColour themeTextColour()
{
    return {u"tx1"_s, {}};
}

void solidFill(XmlPart& x, const LookColour& colour, int alpha)
{
    x.start(u"a:solidFill"_s);
    const QString element = colour.scheme.isEmpty() ? u"a:srgbClr"_s : u"a:schemeClr"_s;
    const QString value = colour.scheme.isEmpty() ? colour.rgb : colour.scheme;
    if (alpha < 100000) {
        x.start(element, {{u"val"_s, value}});
        x.empty(u"a:alpha"_s, {{u"val"_s, number(alpha)}});
        x.end();
    } else {
        x.empty(element, {{u"val"_s, value}});
    }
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
    x.empty(u"p:ph"_s, {{u"type"_s, unlessEmpty(info.type)}, {u"idx"_s, unlessEmpty(info.index)}});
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

void promptParagraph(XmlPart& x, const QString& prompt, int level)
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

void masterClrMapOverride(XmlPart& x)
{
    x.start(u"p:clrMapOvr"_s);
    x.empty(u"a:masterClrMapping"_s);
    x.end();
}

void levelRunProperties(XmlPart& x, int size, bool majorFont, const LookColour& colour)
{
    const QString font = majorFont ? u"+mj-"_s : u"+mn-"_s;
    x.start(u"a:defRPr"_s, {{u"sz"_s, number(size)}, {u"kern"_s, u"1200"_s}});
    solidFill(x, colour);
    x.empty(u"a:latin"_s, {{u"typeface"_s, font + u"lt"_s}});
    x.empty(u"a:ea"_s, {{u"typeface"_s, font + u"ea"_s}});
    x.empty(u"a:cs"_s, {{u"typeface"_s, font + u"cs"_s}});
    x.end();
}

void levelParagraphStart(XmlPart& x, int level, qint64 marginLeft, qint64 indent,
                         const QString& align)
{
    x.start(u"a:lvl"_s + number(level) + u"pPr"_s,
            {{u"marL"_s, number(marginLeft)},
             {u"indent"_s, indent != 0 ? std::optional(number(indent)) : std::nullopt},
             {u"algn"_s, align},
             {u"defTabSz"_s, u"914400"_s},
             {u"rtl"_s, u"0"_s},
             {u"eaLnBrk"_s, u"1"_s},
             {u"latinLnBrk"_s, u"0"_s},
             {u"hangingPunct"_s, u"1"_s}});
}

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

namespace {

int percentThousandths(float share)
{
    return int(std::lround(double(share) * 100000.0));
}

void pictureFill(XmlPart& x, const BackgroundFill& fill, const QString& embed)
{
    x.start(u"a:blipFill"_s, {{u"dpi"_s, u"0"_s}, {u"rotWithShape"_s, u"1"_s}});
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

} // namespace

void background(XmlPart& x, const BackgroundFill& fill, const QString& pictureRelationship)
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

} // namespace vellomark::builtin::parts
