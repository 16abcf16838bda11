// The slide master and its two layouts: where the placeholders sit, the text styles and
// the master's background.

#include "template/builtin/PartWriters.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace vellomark::builtin::parts {

namespace {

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

// Light text on a dark picture swaps text and background: bg1 shows dk1, tx1 lt1.
void masterColourMap(XmlPart& x, bool lightText)
{
    const QString dark1 = u"dk1"_s, light1 = u"lt1"_s, dark2 = u"dk2"_s, light2 = u"lt2"_s;
    x.empty(u"p:clrMap"_s, {{u"bg1"_s, lightText ? dark1 : light1},
                            {u"tx1"_s, lightText ? light1 : dark1},
                            {u"bg2"_s, lightText ? dark2 : light2},
                            {u"tx2"_s, lightText ? light2 : dark2},
                            {u"accent1"_s, u"accent1"_s},
                            {u"accent2"_s, u"accent2"_s},
                            {u"accent3"_s, u"accent3"_s},
                            {u"accent4"_s, u"accent4"_s},
                            {u"accent5"_s, u"accent5"_s},
                            {u"accent6"_s, u"accent6"_s},
                            {u"hlink"_s, u"hlink"_s},
                            {u"folHlink"_s, u"folHlink"_s}});
}

void spacingBefore(XmlPart& x, int percent)
{
    x.start(u"a:spcBef"_s);
    x.empty(u"a:spcPct"_s, {{u"val"_s, number(percent * 1000)}});
    x.end();
}

void titleStyle(XmlPart& x, const LookColour& colour)
{
    x.start(u"p:titleStyle"_s);
    levelParagraphStart(x, 1, 0, 0, u"ctr"_s);
    spacingBefore(x, 0);
    x.empty(u"a:buNone"_s);
    levelRunProperties(x, 4400, true, colour);
    x.end();
    x.end();
}

// Bulleted levels, each smaller and further in, as presentation applications start out.
void bodyStyle(XmlPart& x, const LookColour& colour)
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
        levelRunProperties(x, levels[i].size, false, colour);
        x.end();
    }
    x.end();
}

// Titles and body text take the look's colours; other text keeps the theme's.
void textStyles(XmlPart& x, const std::optional<presentation::SlideLook>& look)
{
    x.start(u"p:txStyles"_s);
    titleStyle(x, look ? lookColour(*look, look->titleColour) : themeTextColour());
    bodyStyle(x, look ? lookColour(*look, look->bodyColour) : themeTextColour());
    x.start(u"p:otherStyle"_s);
    plainTextLevels(x);
    x.end();
    x.end();
}

// The layouts' and the picture's relationship ids (no picture: empty) are the master's.
QByteArray slideMasterPart(const Document& document, const QStringList& layouts,
                           const QString& pictureRelationship)
{
    XmlPart x;
    x.start(u"p:sldMaster"_s, {{u"xmlns:a"_s, nsA}, {u"xmlns:r"_s, nsR}, {u"xmlns:p"_s, nsP}});
    x.start(u"p:cSld"_s);
    background(x, document.masterBackground, pictureRelationship);
    x.start(u"p:spTree"_s);
    groupShapeProperties(x);
    masterPlaceholder(x, Placeholder::Title, 2, frameBox(kTitleFrame, document.slideSize));
    masterPlaceholder(x, Placeholder::MasterBody, 3, frameBox(kBodyFrame, document.slideSize));
    x.end();
    x.end();
    masterColourMap(x, document.look && document.look->lightText);
    x.start(u"p:sldLayoutIdLst"_s);
    for (qsizetype i = 0; i < layouts.size(); ++i)
        x.empty(u"p:sldLayoutId"_s, {{u"id"_s, number(masterId + 1 + i)}, {u"r:id"_s, layouts[i]}});
    x.end();
    textStyles(x, document.look);
    x.end();
    return x.finish();
}

// The level's run properties take the colour, where a layout's placeholder differs from
// the master.
void levelColour(XmlPart& x, const std::optional<LookColour>& colour, XmlAttributes size = {})
{
    if (!colour) {
        x.empty(u"a:defRPr"_s, size);
        return;
    }
    x.start(u"a:defRPr"_s, size);
    solidFill(x, *colour);
    x.end();
}

// A placeholder's own text levels: a subtitle's first level, and the colour the look gives
// its text on this layout, if it differs from the master's. Titles have one level; a body's
// colour holds for all nine, so that indented text stays readable too.
void placeholderLevels(XmlPart& x, Placeholder placeholder, const std::optional<LookColour>& colour)
{
    const bool subtitle = placeholder == Placeholder::Subtitle;
    if (!subtitle && !colour) {
        x.empty(u"a:lstStyle"_s);
        return;
    }
    const bool title =
        placeholder == Placeholder::Title || placeholder == Placeholder::CentredTitle;
    x.start(u"a:lstStyle"_s);
    if (subtitle) {
        // A subtitle is centred text without bullets, a little smaller than body text.
        x.start(u"a:lvl1pPr"_s,
                {{u"marL"_s, u"0"_s}, {u"indent"_s, u"0"_s}, {u"algn"_s, u"ctr"_s}});
        x.empty(u"a:buNone"_s);
        levelColour(x, colour, {{u"sz"_s, u"2400"_s}});
        x.end();
    } else {
        x.start(u"a:lvl1pPr"_s);
        levelColour(x, colour);
        x.end();
    }
    for (int level = 2; colour && !title && level <= 9; ++level) {
        x.start(u"a:lvl"_s + number(level) + u"pPr"_s);
        levelColour(x, colour);
        x.end();
    }
    x.end();
}

void layoutPlaceholder(XmlPart& x, Placeholder placeholder, int shapeId, const Box& box,
                       const QString& prompt, const std::optional<LookColour>& colour)
{
    x.start(u"p:sp"_s);
    placeholderShapeName(x, placeholder, shapeId);
    shapeBox(x, box, false);
    x.start(u"p:txBody"_s);
    x.empty(u"a:bodyPr"_s);
    placeholderLevels(x, placeholder, colour);
    promptParagraph(x, prompt);
    x.end();
    x.end();
}

std::int32_t automationLayout(SlideLayout layout)
{
    return layout == SlideLayout::Title ? presentation::ppLayoutTitle : presentation::ppLayoutText;
}

// The colour the look gives the text of the layout's placeholder of the role, where it is
// not the master's.
std::optional<LookColour> layoutTextColour(const Document& document, SlideLayout layout,
                                           presentation::SlideLook::Role role)
{
    if (!document.look)
        return std::nullopt;
    const presentation::SlideLook::TextColour* own =
        document.look->ownTextColour(automationLayout(layout), role);
    if (!own)
        return std::nullopt;
    return lookColour(*document.look, own->colour);
}

// The corner's radius, a share of the panel's height, as the rounded rectangle's guide:
// a share of its shorter side in thousandths of a percent, at most half of it.
int cornerGuide(float cornerRadius, const Box& box)
{
    const qint64 shorter = std::min(box.cx, box.cy);
    if (shorter <= 0)
        return 0;
    const double guide = double(cornerRadius) * double(box.cy) / double(shorter) * 100000.0;
    return int(std::lround(std::clamp(guide, 0.0, 50000.0)));
}

// Percentage points of opacity a panel gets beyond the look's least (see panelShape).
constexpr int panelHeadroom = 2;

// A rounded rectangle behind a placeholder's text: drawn on the layout, not a placeholder,
// filled with the panel's colour at its opacity, without an outline.
void panelShape(XmlPart& x, const presentation::SlideLook& look,
                const presentation::SlideLook::Panel& panel, int shapeId, const SlideSize& size)
{
    const auto emu = [](float share, qint64 length) {
        return qint64(std::llround(double(share) * double(length)));
    };
    const Box box{emu(panel.left, size.width), emu(panel.top, size.height),
                  emu(panel.width, size.width), emu(panel.height, size.height)};
    x.start(u"p:sp"_s);
    x.start(u"p:nvSpPr"_s);
    x.empty(u"p:cNvPr"_s, {{u"id"_s, number(shapeId)},
                           {u"name"_s, u"Rounded Rectangle "_s + number(shapeId - 1)}});
    x.empty(u"p:cNvSpPr"_s);
    x.empty(u"p:nvPr"_s, {{u"userDrawn"_s, u"1"_s}});
    x.end();
    x.start(u"p:spPr"_s);
    x.start(u"a:xfrm"_s);
    offsetAndExtent(x, box);
    x.end();
    x.start(u"a:prstGeom"_s, {{u"prst"_s, u"roundRect"_s}});
    x.start(u"a:avLst"_s);
    x.empty(u"a:gd"_s, {{u"name"_s, u"adj"_s},
                        {u"fmla"_s, u"val "_s + number(cornerGuide(panel.cornerRadius, box))}});
    x.end();
    x.end();
    // The look's opacity is the least at which the text just reaches 4.5:1 over the
    // picture's own pixels. Rendered, a level or so moves: a photograph stored as JPEG,
    // 8-bit compositing, and applications that keep a fill's transparency in whole percents
    // (LibreOffice rounds 44.7 % to 45 %). So the panel goes two points more opaque, in
    // whole percents, which no one sees and which keeps the text above 4.5:1.
    const double opacity = std::clamp(1.0 - double(panel.transparency), 0.0, 1.0);
    const int percent = opacity > 0 ? int(std::ceil(opacity * 100.0 - 1e-4)) + panelHeadroom : 0;
    const int alpha = std::min(percent, 100) * 1000;
    solidFill(x, lookColour(look, panel.colour), alpha);
    x.start(u"a:ln"_s);
    x.empty(u"a:noFill"_s);
    x.end();
    x.end();
    x.end();
}

QByteArray slideLayoutPart(SlideLayout layout, const Document& document)
{
    using Role = presentation::SlideLook::Role;
    const bool title = layout == SlideLayout::Title;
    const SlideSize& size = document.slideSize;
    XmlPart x;
    x.start(u"p:sldLayout"_s, {{u"xmlns:a"_s, nsA},
                               {u"xmlns:r"_s, nsR},
                               {u"xmlns:p"_s, nsP},
                               {u"type"_s, title ? u"title"_s : u"obj"_s},
                               {u"preserve"_s, u"1"_s}});
    x.start(u"p:cSld"_s, {{u"name"_s, title ? u"Title Slide"_s : u"Title and Content"_s}});
    x.start(u"p:spTree"_s);
    groupShapeProperties(x);
    // The panels first, so the placeholders' text draws over them; they take the ids after
    // the placeholders', which keep theirs.
    if (document.look) {
        int shapeId = 4;
        for (const presentation::SlideLook::Panel& panel : document.look->panels) {
            if (panel.layout == automationLayout(layout))
                panelShape(x, *document.look, panel, shapeId++, size);
        }
    }
    const std::optional<LookColour> titleColour = layoutTextColour(document, layout, Role::Title);
    const std::optional<LookColour> bodyColour = layoutTextColour(document, layout, Role::Body);
    if (title) {
        layoutPlaceholder(x, Placeholder::CentredTitle, 2, frameBox(kCentredTitleFrame, size),
                          u"Click to edit Master title style"_s, titleColour);
        layoutPlaceholder(x, Placeholder::Subtitle, 3, frameBox(kSubtitleFrame, size),
                          u"Click to edit Master subtitle style"_s, bodyColour);
    } else {
        layoutPlaceholder(x, Placeholder::Title, 2, frameBox(kTitleFrame, size),
                          u"Click to edit Master title style"_s, titleColour);
        layoutPlaceholder(x, Placeholder::Body, 3, frameBox(kBodyFrame, size),
                          u"Click to edit Master text styles"_s, bodyColour);
    }
    x.end();
    x.end();
    masterClrMapOverride(x);
    x.end();
    return x.finish();
}

} // namespace

void appendMasterParts(std::vector<PackagePart>& parts, const Document& document, MediaParts& media)
{
    if (document.look) {
        appendDesignedMasterParts(parts, document, media);
        return;
    }
    const QString layoutType = xmlPartType + u"presentationml.slideLayout+xml"_s;

    Relationships relationships;
    const QStringList layouts{
        relationships.add(officeRelationship(u"slideLayout"_s),
                          u"../slideLayouts/"_s + layoutPartName(SlideLayout::Title)),
        relationships.add(officeRelationship(u"slideLayout"_s),
                          u"../slideLayouts/"_s + layoutPartName(SlideLayout::TitleAndContent))};
    relationships.add(officeRelationship(u"theme"_s), u"../theme/theme1.xml"_s);
    const QString picture = media.relationship(document.masterBackground, relationships);

    parts.push_back({u"ppt/slideMasters/slideMaster1.xml"_s,
                     xmlPartType + u"presentationml.slideMaster+xml"_s,
                     slideMasterPart(document, layouts, picture), true});
    parts.push_back({u"ppt/slideMasters/_rels/slideMaster1.xml.rels"_s, relationshipsType,
                     relationships.part(), true});
    for (SlideLayout layout : {SlideLayout::Title, SlideLayout::TitleAndContent}) {
        const QString name = layoutPartName(layout);
        Relationships layoutRelationships;
        layoutRelationships.add(officeRelationship(u"slideMaster"_s),
                                u"../slideMasters/slideMaster1.xml"_s);
        parts.push_back(
            {u"ppt/slideLayouts/"_s + name, layoutType, slideLayoutPart(layout, document), true});
        parts.push_back({u"ppt/slideLayouts/_rels/"_s + name + u".rels"_s, relationshipsType,
                         layoutRelationships.part(), true});
    }
}

} // namespace vellomark::builtin::parts
