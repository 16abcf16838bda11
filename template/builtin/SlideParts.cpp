// The slides: their placeholders, empty, and a background of their own where a slide does
// not follow the master's.

#include "template/builtin/PartWriters.h"

using namespace Qt::StringLiterals;

namespace vellomark::builtin::parts {

namespace {

// A paragraph with no runs, only its end properties, so the text body holds the one paragraph it
// needs.
void emptyParagraph(XmlPart& x)
{
    x.start(u"a:p"_s);
    x.empty(u"a:endParaRPr"_s, {{u"lang"_s, u"en-US"_s}});
    x.end();
}

// A placeholder shape with empty shape properties and a text body holding one empty paragraph; the
// shape id must be unique within the slide.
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

// Used both when writing the slide and when choosing its picture relationship, so the background
// and its relationship always agree.
bool hasOwnBackground(const Slide& slide)
{
    return !slide.followMasterBackground;
}

// The picture's relationship id (no picture: empty) is the slide's.
QByteArray slidePart(const Slide& slide, const QString& pictureRelationship)
{
    XmlPart x;
    x.start(u"p:sld"_s, {{u"xmlns:a"_s, nsA},
                         {u"xmlns:r"_s, nsR},
                         {u"xmlns:p"_s, nsP},
                         {u"showMasterSp"_s, slide.displayMasterShapes ? u"1"_s : u"0"_s}});
    x.start(u"p:cSld"_s);
    if (hasOwnBackground(slide))
        background(x, slide.background, pictureRelationship);
    x.start(u"p:spTree"_s);
    groupShapeProperties(x);
    // The title layout gets a centred title and a subtitle; any other layout a title and a body,
    // with shape ids 2 and 3 either way.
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

} // namespace

// Slide i is written as slide(i+1).xml with its layout relationship first; only a slide with its
// own background asks media for a picture relationship, any other passes an empty id.
void appendSlideParts(std::vector<PackagePart>& parts, const Document& document, MediaParts& media)
{
    const QString slideType = xmlPartType + u"presentationml.slide+xml"_s;
    for (qsizetype i = 0; i < qsizetype(document.slides.size()); ++i) {
        const Slide& slide = document.slides[size_t(i)];
        const QString name = u"slide"_s + number(i + 1) + u".xml"_s;
        Relationships relationships;
        relationships.add(officeRelationship(u"slideLayout"_s),
                          u"../slideLayouts/"_s + layoutPartName(slide.layout));
        const QString picture = hasOwnBackground(slide)
                                    ? media.relationship(slide.background, relationships)
                                    : QString();
        parts.push_back({u"ppt/slides/"_s + name, slideType, slidePart(slide, picture), true});
        parts.push_back({u"ppt/slides/_rels/"_s + name + u".rels"_s, relationshipsType,
                         relationships.part(), true});
    }
}

} // namespace vellomark::builtin::parts
