// The slide master and the nine layouts of a designed template: the theme's fonts in a type
// hierarchy (titles bold and left-aligned, body text in hanging bullets), every layout with
// date, footer and slide number, the title slide's block and panel where the design puts
// them, and the layouts with body text over the calm rendering of the picture.

#include "template/LookChanges.h"
#include "template/builtin/PartWriters.h"
#include "theme/DesignedLayouts.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vellomark::builtin::parts {

namespace {

using presentation::SlideLook;
using theme::DesignedLayout;
using theme::DesignedPlaceholder;
using theme::PlaceholderRole;
using theme::TextAnchor;

int hundredths(float points)
{
    return int(std::lround(double(points) * 100.0));
}

// The look's type, with the sizes and fonts it leaves to the application filled in as a new
// presentation has them.
SlideLook::Type typeOf(const SlideLook& look)
{
    SlideLook::Type type = look.type;
    const auto orDefault = [](float& points, float fallback) {
        if (points <= 0.0f)
            points = fallback;
    };
    orDefault(type.titlePoints, 44.0f);
    orDefault(type.titleSlidePoints, type.titlePoints);
    orDefault(type.subtitlePoints, 24.0f);
    orDefault(type.bodyPoints[0], 32.0f);
    orDefault(type.bodyPoints[1], 28.0f);
    orDefault(type.bodyPoints[2], 24.0f);
    return type;
}

Box boxOf(const QRectF& share, const SlideSize& size)
{
    const auto emu = [](double value, qint64 length) {
        return qint64(std::llround(value * double(length)));
    };
    return {emu(share.x(), size.width), emu(share.y(), size.height), emu(share.width(), size.width),
            emu(share.height(), size.height)};
}

QRectF shareOf(const SlideLook::Frame& frame)
{
    return {frame.left, frame.top, frame.width, frame.height};
}

// The file format's name and number for each placeholder's role.
struct PlaceholderMark
{
    QString type; // empty: a content placeholder, which has no type of its own
    QString name;
};

PlaceholderMark markOf(PlaceholderRole role, DesignedLayout layout)
{
    switch (role) {
    case PlaceholderRole::Title:
        return {layout == DesignedLayout::Title ? u"ctrTitle"_s : u"title"_s, u"Title"_s};
    case PlaceholderRole::Subtitle:
        return {u"subTitle"_s, u"Subtitle"_s};
    case PlaceholderRole::Body:
    case PlaceholderRole::Heading:
    case PlaceholderRole::Caption:
        return {u"body"_s, u"Text Placeholder"_s};
    case PlaceholderRole::Content:
        return {{}, u"Content Placeholder"_s};
    case PlaceholderRole::Picture:
        return {u"pic"_s, u"Picture Placeholder"_s};
    case PlaceholderRole::Date:
        return {u"dt"_s, u"Date Placeholder"_s};
    case PlaceholderRole::Footer:
        return {u"ftr"_s, u"Footer Placeholder"_s};
    case PlaceholderRole::SlideNumber:
        return {u"sldNum"_s, u"Slide Number Placeholder"_s};
    }
    return {};
}

QString anchorName(TextAnchor anchor)
{
    switch (anchor) {
    case TextAnchor::Top:
        return u"t"_s;
    case TextAnchor::Middle:
        return u"ctr"_s;
    case TextAnchor::Bottom:
        return u"b"_s;
    }
    return u"t"_s;
}

void shapeName(XmlPart& x, const PlaceholderMark& mark, int index, int shapeId)
{
    x.start(u"p:nvSpPr"_s);
    x.empty(u"p:cNvPr"_s,
            {{u"id"_s, number(shapeId)}, {u"name"_s, mark.name + u' ' + number(shapeId - 1)}});
    x.start(u"p:cNvSpPr"_s);
    x.empty(u"a:spLocks"_s, {{u"noGrp"_s, u"1"_s}});
    x.end();
    x.start(u"p:nvPr"_s);
    x.empty(u"p:ph"_s, {{u"type"_s, mark.type.isEmpty() ? std::nullopt : std::optional(mark.type)},
                        {u"idx"_s, index > 0 ? std::optional(number(index)) : std::nullopt}});
    x.end();
    x.end();
}

void bodyProperties(XmlPart& x, TextAnchor anchor, bool autofit)
{
    const XmlAttributes attributes{{u"vert"_s, u"horz"_s},           {u"lIns"_s, u"91440"_s},
                                   {u"tIns"_s, u"45720"_s},          {u"rIns"_s, u"91440"_s},
                                   {u"bIns"_s, u"45720"_s},          {u"rtlCol"_s, u"0"_s},
                                   {u"anchor"_s, anchorName(anchor)}};
    if (!autofit) {
        x.empty(u"a:bodyPr"_s, attributes);
        return;
    }
    x.start(u"a:bodyPr"_s, attributes);
    x.empty(u"a:normAutofit"_s);
    x.end();
}

// A field that the application fills in: the date, or the slide's number.
void fieldParagraph(XmlPart& x, const QString& type, const QString& text)
{
    x.start(u"a:p"_s);
    x.start(u"a:fld"_s,
            {{u"id"_s, type == u"slidenum"_s ? u"{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}"_s
                                             : u"{1D8BD707-D9CF-40AE-B4C6-C98DA3205C09}"_s},
             {u"type"_s, type}});
    x.empty(u"a:rPr"_s, {{u"lang"_s, u"en-US"_s}});
    x.textElement(u"a:t"_s, text);
    x.end();
    x.empty(u"a:endParaRPr"_s, {{u"lang"_s, u"en-US"_s}});
    x.end();
}

// The words an empty placeholder shows, and its own text levels where they differ from the
// master's styles.
struct PlaceholderText
{
    QString prompt;
    QString algn;        // empty: the style's
    int size = 0;        // hundredths of a point; 0: the style's
    bool bold = false;   // only where the style is not
    bool bullets = true; // body levels with bullets
    bool field = false;
};

PlaceholderText textOf(PlaceholderRole role, DesignedLayout layout, const SlideLook& look)
{
    const SlideLook::Type type = typeOf(look);
    switch (role) {
    case PlaceholderRole::Title:
        // The title slide's title may be larger than the others, which the master's style sets.
        if (layout == DesignedLayout::Title && type.titleSlidePoints != type.titlePoints)
            return {u"Click to edit Master title style"_s, {}, hundredths(type.titleSlidePoints)};
        return {u"Click to edit Master title style"_s, {}};
    case PlaceholderRole::Subtitle:
        return {u"Click to edit Master subtitle style"_s,
                type.leftAlignedTitles ? u"l"_s : u"ctr"_s, hundredths(type.subtitlePoints), false,
                false};
    case PlaceholderRole::Body:
        return {u"Click to edit Master text styles"_s,
                {},
                hundredths(type.subtitlePoints),
                false,
                false};
    case PlaceholderRole::Heading:
        return {u"Click to edit Master text styles"_s,
                {},
                hundredths(type.subtitlePoints),
                true,
                false};
    case PlaceholderRole::Caption:
        return {u"Click to edit Master text styles"_s, {}, 1600, false, false};
    case PlaceholderRole::Content:
        return {u"Click to edit Master text styles"_s, {}};
    case PlaceholderRole::Picture:
        return {u"Click icon to add picture"_s, {}, 0, false, false};
    case PlaceholderRole::Date:
        return {u"datetimeFigureOut"_s, u"l"_s, 1200, false, false, true};
    case PlaceholderRole::Footer:
        return {{}, u"ctr"_s, 1200, false, false};
    case PlaceholderRole::SlideNumber:
        return {u"slidenum"_s, u"r"_s, 1200, false, false, true};
    }
    return {};
}

// The colour the look gives the text of this layout's placeholder where it is not the
// master's: the title slide's own, and on every other layout the content layout's.
std::optional<LookColour> ownColour(const SlideLook& look, DesignedLayout layout,
                                    PlaceholderRole role)
{
    std::optional<SlideLook::Role> text;
    switch (role) {
    case PlaceholderRole::Title:
        text = SlideLook::Role::Title;
        break;
    case PlaceholderRole::Subtitle:
    case PlaceholderRole::Body:
    case PlaceholderRole::Heading:
    case PlaceholderRole::Caption:
    case PlaceholderRole::Content:
        text = SlideLook::Role::Body;
        break;
    default:
        break;
    }
    if (!text)
        return std::nullopt;
    const std::int32_t key =
        layout == DesignedLayout::Title ? presentation::ppLayoutTitle : presentation::ppLayoutText;
    if (const SlideLook::TextColour* own = look.ownTextColour(key, *text))
        return lookColour(look, own->colour);
    return std::nullopt;
}

void levelRun(XmlPart& x, const std::optional<QString>& size, bool bold,
              const std::optional<LookColour>& colour)
{
    const XmlAttributes attributes{{u"sz"_s, size},
                                   {u"b"_s, bold ? std::optional(u"1"_s) : std::nullopt}};
    if (!colour) {
        x.empty(u"a:defRPr"_s, attributes);
        return;
    }
    x.start(u"a:defRPr"_s, attributes);
    solidFill(x, *colour);
    x.end();
}

// The placeholder's own levels where the layout sets them apart from the master's styles:
// its first level's alignment, size and bullets, and its colour (on all nine levels of text
// that has them, on the one of a title).
void ownLevels(XmlPart& x, const PlaceholderText& text, const std::optional<LookColour>& colour,
               bool title)
{
    if (text.algn.isEmpty() && text.size == 0 && !text.bold && text.bullets && !colour) {
        x.empty(u"a:lstStyle"_s);
        return;
    }
    const auto unless = [](bool given, const QString& value) {
        return given ? std::optional(value) : std::nullopt;
    };
    x.start(u"a:lstStyle"_s);
    x.start(u"a:lvl1pPr"_s, {{u"marL"_s, unless(!text.bullets, u"0"_s)},
                             {u"indent"_s, unless(!text.bullets, u"0"_s)},
                             {u"algn"_s, unlessEmpty(text.algn)}});
    if (!text.bullets)
        x.empty(u"a:buNone"_s);
    levelRun(x, unless(text.size > 0, number(text.size)), text.bold, colour);
    x.end();
    for (int level = 2; colour && !title && level <= 9; ++level) {
        x.start(u"a:lvl"_s + number(level) + u"pPr"_s);
        levelRun(x, std::nullopt, false, colour);
        x.end();
    }
    x.end();
}

void layoutPlaceholder(XmlPart& x, const DesignedPlaceholder& placeholder, DesignedLayout layout,
                       const SlideLook& look, const SlideSize& size, int shapeId)
{
    const PlaceholderText text = textOf(placeholder.role, layout, look);
    x.start(u"p:sp"_s);
    shapeName(x, markOf(placeholder.role, layout), placeholder.index, shapeId);
    shapeBox(x, boxOf(placeholder.frame, size), false);
    x.start(u"p:txBody"_s);
    bodyProperties(x, placeholder.anchor, false);
    ownLevels(x, text, ownColour(look, layout, placeholder.role),
              placeholder.role == PlaceholderRole::Title);
    if (text.field)
        fieldParagraph(x, text.prompt,
                       placeholder.role == PlaceholderRole::SlideNumber ? u"\u2039#\u203A"_s
                                                                        : u"1/1/2024"_s);
    else
        promptParagraph(x, text.prompt);
    x.end();
    x.end();
}

// The corner's radius, a share of the panel's height, as the rounded rectangle's guide.
int cornerGuide(float cornerRadius, const Box& box)
{
    const qint64 shorter = std::min(box.cx, box.cy);
    if (shorter <= 0)
        return 0;
    const double guide = double(cornerRadius) * double(box.cy) / double(shorter) * 100000.0;
    return int(std::lround(std::clamp(guide, 0.0, 50000.0)));
}

// Percentage points of opacity a panel gets beyond the look's least, for a photograph
// stored as JPEG, 8-bit compositing and applications that keep whole percents.
constexpr int panelHeadroom = 2;

void panelShape(XmlPart& x, const SlideLook& look, const SlideLook::Panel& panel, int shapeId,
                const SlideSize& size)
{
    const Box box = boxOf(QRectF(panel.left, panel.top, panel.width, panel.height), size);
    x.start(u"p:sp"_s);
    x.start(u"p:nvSpPr"_s);
    x.empty(u"p:cNvPr"_s,
            {{u"id"_s, number(shapeId)},
             {u"name"_s, QString::fromStdString(presentation::panelName(panel.role))}});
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
    const double opacity = std::clamp(1.0 - double(panel.transparency), 0.0, 1.0);
    const int percent = opacity > 0 ? int(std::ceil(opacity * 100.0 - 1e-4)) + panelHeadroom : 0;
    solidFill(x, lookColour(look, panel.colour), std::min(percent, 100) * 1000);
    x.start(u"a:ln"_s);
    x.empty(u"a:noFill"_s);
    x.end();
    x.end();
    x.end();
}

// The layouts' placeholders on the master: the grid of the title and content layout.
std::vector<DesignedPlaceholder> masterPlaceholders()
{
    std::vector<DesignedPlaceholder> placeholders =
        theme::designedPlaceholders(DesignedLayout::TitleAndContent, {}, {});
    // The master's own numbers for its body, date, footer and slide number.
    int index = 1;
    for (DesignedPlaceholder& placeholder : placeholders) {
        if (placeholder.role != PlaceholderRole::Title)
            placeholder.index = index++;
        if (placeholder.role == PlaceholderRole::Content)
            placeholder.role = PlaceholderRole::Body;
    }
    return placeholders;
}

void masterPlaceholder(XmlPart& x, const DesignedPlaceholder& placeholder, const SlideSize& size,
                       int shapeId)
{
    const bool title = placeholder.role == PlaceholderRole::Title;
    const PlaceholderMark mark = markOf(placeholder.role, DesignedLayout::TitleAndContent);
    x.start(u"p:sp"_s);
    shapeName(x, mark, placeholder.index, shapeId);
    shapeBox(x, boxOf(placeholder.frame, size), true);
    x.start(u"p:txBody"_s);
    bodyProperties(x, placeholder.anchor, title || placeholder.role == PlaceholderRole::Body);
    x.empty(u"a:lstStyle"_s);
    switch (placeholder.role) {
    case PlaceholderRole::Title:
        promptParagraph(x, u"Click to edit Master title style"_s);
        break;
    case PlaceholderRole::Date:
    case PlaceholderRole::SlideNumber: {
        const PlaceholderText text = textOf(placeholder.role, DesignedLayout::Blank, {});
        fieldParagraph(x, text.prompt,
                       placeholder.role == PlaceholderRole::SlideNumber ? u"\u2039#\u203A"_s
                                                                        : u"1/1/2024"_s);
        break;
    }
    case PlaceholderRole::Footer:
        promptParagraph(x, {});
        break;
    default:
        promptParagraph(x, u"Click to edit Master text styles"_s);
        promptParagraph(x, u"Second level"_s, 1);
        promptParagraph(x, u"Third level"_s, 2);
        promptParagraph(x, u"Fourth level"_s, 3);
        promptParagraph(x, u"Fifth level"_s, 4);
        break;
    }
    x.end();
    x.end();
}

void colourMap(XmlPart& x, bool lightText)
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

void spacing(XmlPart& x, const QString& element, int points)
{
    x.start(element);
    x.empty(u"a:spcPts"_s, {{u"val"_s, number(points * 100)}});
    x.end();
}

void lineSpacing(XmlPart& x, int percent)
{
    x.start(u"a:lnSpc"_s);
    x.empty(u"a:spcPct"_s, {{u"val"_s, number(percent * 1000)}});
    x.end();
}

void runProperties(XmlPart& x, int size, bool bold, bool majorFont, const LookColour& colour)
{
    const QString font = majorFont ? u"+mj-"_s : u"+mn-"_s;
    x.start(u"a:defRPr"_s, {{u"sz"_s, number(size)},
                            {u"b"_s, bold ? std::optional(u"1"_s) : std::nullopt},
                            {u"kern"_s, u"1200"_s}});
    solidFill(x, colour);
    x.empty(u"a:latin"_s, {{u"typeface"_s, font + u"lt"_s}});
    x.empty(u"a:ea"_s, {{u"typeface"_s, font + u"ea"_s}});
    x.empty(u"a:cs"_s, {{u"typeface"_s, font + u"cs"_s}});
    x.end();
}

void textStyles(XmlPart& x, const SlideLook& look)
{
    const SlideLook::Type type = typeOf(look);
    x.start(u"p:txStyles"_s);

    x.start(u"p:titleStyle"_s);
    levelParagraphStart(x, 1, 0, 0, type.leftAlignedTitles ? u"l"_s : u"ctr"_s);
    lineSpacing(x, 90);
    spacing(x, u"a:spcBef"_s, 0);
    x.empty(u"a:buNone"_s);
    runProperties(x, hundredths(type.titlePoints), type.boldTitles, true,
                  lookColour(look, look.titleColour));
    x.end();
    x.end();

    // Hanging bullets: each level's text starts where its bullet's indent ends, so that a
    // line that wraps lines up with the first.
    struct Level
    {
        qint64 marginLeft;
        qint64 indent;
        QString bullet;
    };
    const Level levels[9] = {
        {285750, -285750, u"\u2022"_s},  {685800, -228600, u"\u2013"_s},
        {1085850, -228600, u"\u2022"_s}, {1485900, -228600, u"\u2013"_s},
        {1885950, -228600, u"\u2022"_s}, {2286000, -228600, u"\u2022"_s},
        {2686050, -228600, u"\u2022"_s}, {3086100, -228600, u"\u2022"_s},
        {3486150, -228600, u"\u2022"_s},
    };
    x.start(u"p:bodyStyle"_s);
    const LookColour body = lookColour(look, look.bodyColour);
    for (int i = 0; i < 9; ++i) {
        const float points = type.bodyPoints[std::size_t(std::min(i, 2))];
        levelParagraphStart(x, i + 1, levels[i].marginLeft, levels[i].indent, u"l"_s);
        lineSpacing(x, 95);
        spacing(x, u"a:spcBef"_s, i == 0 ? 10 : 5);
        x.empty(u"a:buFont"_s, {{u"typeface"_s, u"Arial"_s}});
        x.empty(u"a:buChar"_s, {{u"char"_s, levels[i].bullet}});
        runProperties(x, hundredths(points), false, false, body);
        x.end();
    }
    x.end();

    x.start(u"p:otherStyle"_s);
    plainTextLevels(x);
    x.end();
    x.end();
}

QByteArray designedMasterPart(const Document& document, const QStringList& layouts,
                              const QString& pictureRelationship)
{
    const SlideLook& look = *document.look;
    XmlPart x;
    x.start(u"p:sldMaster"_s, {{u"xmlns:a"_s, nsA}, {u"xmlns:r"_s, nsR}, {u"xmlns:p"_s, nsP}});
    x.start(u"p:cSld"_s);
    background(x, document.masterBackground, pictureRelationship);
    x.start(u"p:spTree"_s);
    groupShapeProperties(x);
    int shapeId = 2;
    for (const DesignedPlaceholder& placeholder : masterPlaceholders())
        masterPlaceholder(x, placeholder, document.slideSize, shapeId++);
    x.end();
    x.end();
    colourMap(x, look.lightText);
    x.start(u"p:sldLayoutIdLst"_s);
    for (qsizetype i = 0; i < layouts.size(); ++i)
        x.empty(u"p:sldLayoutId"_s, {{u"id"_s, number(masterId + 1 + i)}, {u"r:id"_s, layouts[i]}});
    x.end();
    textStyles(x, look);
    x.end();
    return x.finish();
}

QString layoutType(DesignedLayout layout)
{
    switch (layout) {
    case DesignedLayout::Title:
        return u"title"_s;
    case DesignedLayout::TitleAndContent:
        return u"obj"_s;
    case DesignedLayout::SectionHeader:
        return u"secHead"_s;
    case DesignedLayout::TwoContent:
        return u"twoObj"_s;
    case DesignedLayout::Comparison:
        return u"twoTxTwoObj"_s;
    case DesignedLayout::TitleOnly:
        return u"titleOnly"_s;
    case DesignedLayout::Blank:
        return u"blank"_s;
    case DesignedLayout::ContentWithCaption:
        return u"objTx"_s;
    case DesignedLayout::PictureWithCaption:
        return u"picTx"_s;
    }
    return {};
}

theme::TitleBlock titleBlockOf(const SlideLook& look)
{
    if (look.titleFrame.isEmpty() || look.subtitleFrame.isEmpty())
        return theme::titleBlockAt(0.60);
    return {shareOf(look.titleFrame), shareOf(look.subtitleFrame)};
}

QByteArray designedLayoutPart(DesignedLayout layout, const Document& document,
                              const QString& backgroundRelationship)
{
    const SlideLook& look = *document.look;
    XmlPart x;
    x.start(u"p:sldLayout"_s, {{u"xmlns:a"_s, nsA},
                               {u"xmlns:r"_s, nsR},
                               {u"xmlns:p"_s, nsP},
                               {u"type"_s, layoutType(layout)},
                               {u"preserve"_s, u"1"_s}});
    x.start(u"p:cSld"_s, {{u"name"_s, theme::designedLayoutName(layout)}});
    if (!backgroundRelationship.isEmpty())
        background(x, document.contentBackground, backgroundRelationship);
    x.start(u"p:spTree"_s);
    groupShapeProperties(x);
    const std::vector<DesignedPlaceholder> placeholders = theme::designedPlaceholders(
        layout, {document.columnLeft, document.columnRight}, titleBlockOf(look));
    int shapeId = 2;
    // The panels first, so that the placeholders' text draws over them: the title slide's,
    // and the content layout's.
    const std::optional<std::int32_t> panelled =
        layout == DesignedLayout::Title             ? std::optional(presentation::ppLayoutTitle)
        : layout == DesignedLayout::TitleAndContent ? std::optional(presentation::ppLayoutText)
                                                    : std::nullopt;
    for (const SlideLook::Panel& panel : look.panels) {
        if (panelled && panel.layout == *panelled)
            panelShape(x, look, panel, shapeId++, document.slideSize);
    }
    for (const DesignedPlaceholder& placeholder : placeholders)
        layoutPlaceholder(x, placeholder, layout, look, document.slideSize, shapeId++);
    x.end();
    x.end();
    masterClrMapOverride(x);
    x.end();
    return x.finish();
}

} // namespace

void appendDesignedMasterParts(std::vector<PackagePart>& parts, const Document& document,
                               MediaParts& media)
{
    const QString layoutContentType = xmlPartType + u"presentationml.slideLayout+xml"_s;
    Relationships relationships;
    QStringList layouts;
    for (std::size_t i = 0; i < theme::kDesignedLayouts.size(); ++i) {
        layouts << relationships.add(officeRelationship(u"slideLayout"_s),
                                     u"../slideLayouts/slideLayout"_s + number(qint64(i) + 1) +
                                         u".xml"_s);
    }
    relationships.add(officeRelationship(u"theme"_s), u"../theme/theme1.xml"_s);
    const QString picture = media.relationship(document.masterBackground, relationships);
    parts.push_back({u"ppt/slideMasters/slideMaster1.xml"_s,
                     xmlPartType + u"presentationml.slideMaster+xml"_s,
                     designedMasterPart(document, layouts, picture), true});
    parts.push_back({u"ppt/slideMasters/_rels/slideMaster1.xml.rels"_s, relationshipsType,
                     relationships.part(), true});

    for (std::size_t i = 0; i < theme::kDesignedLayouts.size(); ++i) {
        const DesignedLayout layout = theme::kDesignedLayouts[i];
        const QString name = u"slideLayout"_s + number(qint64(i) + 1) + u".xml"_s;
        Relationships layoutRelationships;
        layoutRelationships.add(officeRelationship(u"slideMaster"_s),
                                u"../slideMasters/slideMaster1.xml"_s);
        const QString background =
            theme::showsContentBackdrop(layout)
                ? media.relationship(document.contentBackground, layoutRelationships)
                : QString();
        parts.push_back({u"ppt/slideLayouts/"_s + name, layoutContentType,
                         designedLayoutPart(layout, document, background), true});
        parts.push_back({u"ppt/slideLayouts/_rels/"_s + name + u".rels"_s, relationshipsType,
                         layoutRelationships.part(), true});
    }
}

} // namespace vellomark::builtin::parts
