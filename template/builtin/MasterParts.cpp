// The slide master and its two layouts: where the placeholders sit, the text styles and
// the master's background.

#include "template/builtin/PartWriters.h"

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

void spacingBefore(XmlPart& x, int percent)
{
    x.start(u"a:spcBef"_s);
    x.empty(u"a:spcPct"_s, {{u"val"_s, number(percent * 1000)}});
    x.end();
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
    masterColourMap(x);
    x.start(u"p:sldLayoutIdLst"_s);
    for (qsizetype i = 0; i < layouts.size(); ++i)
        x.empty(u"p:sldLayoutId"_s, {{u"id"_s, number(masterId + 1 + i)}, {u"r:id"_s, layouts[i]}});
    x.end();
    textStyles(x);
    x.end();
    return x.finish();
}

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

QByteArray slideLayoutPart(SlideLayout layout, const SlideSize& size)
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
        layoutPlaceholder(x, Placeholder::CentredTitle, 2, frameBox(kCentredTitleFrame, size),
                          u"Click to edit Master title style"_s);
        layoutPlaceholder(x, Placeholder::Subtitle, 3, frameBox(kSubtitleFrame, size),
                          u"Click to edit Master subtitle style"_s);
    } else {
        layoutPlaceholder(x, Placeholder::Title, 2, frameBox(kTitleFrame, size),
                          u"Click to edit Master title style"_s);
        layoutPlaceholder(x, Placeholder::Body, 3, frameBox(kBodyFrame, size),
                          u"Click to edit Master text styles"_s);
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
        parts.push_back({u"ppt/slideLayouts/"_s + name, layoutType,
                         slideLayoutPart(layout, document.slideSize), true});
        parts.push_back({u"ppt/slideLayouts/_rels/"_s + name + u".rels"_s, relationshipsType,
                         layoutRelationships.part(), true});
    }
}

} // namespace vellomark::builtin::parts
