// The presentation part and the parts only it refers to: its properties, its view and
// its table styles.

#include "template/builtin/PartWriters.h"

using namespace Qt::StringLiterals;

namespace vellomark::builtin::parts {

namespace {

// Slides have a range of ids of their own.
constexpr qint64 firstSlideId = 256;

// The master's and the slides' relationship ids are the presentation's.
QByteArray presentationPart(const Document& document, const QString& master,
                            const QStringList& slides)
{
    // Writes presentation.xml from the relationship ids that appendPresentationParts collects, so
    // the master and each slide are referenced by ids that exist in presentation.xml.rels.
    XmlPart x;
    x.start(u"p:presentation"_s, {{u"xmlns:a"_s, nsA},
                                  {u"xmlns:r"_s, nsR},
                                  {u"xmlns:p"_s, nsP},
                                  {u"saveSubsetFonts"_s, u"1"_s}});
    x.start(u"p:sldMasterIdLst"_s);
    // The single master entry pairs masterId with the id that appendPresentationParts got for
    // slideMasters/slideMaster1.xml.
    x.empty(u"p:sldMasterId"_s, {{u"id"_s, number(masterId)}, {u"r:id"_s, master}});
    x.end();
    // With no slides the whole p:sldIdLst element is left out rather than written empty.
    if (!document.slides.empty()) {
        x.start(u"p:sldIdLst"_s);
        // Slide i gets the id firstSlideId + i and the relationship slides[i], so the third slide
        // (i = 2) gets 258 and the id of slides/slide3.xml; slides must hold at least one entry
        // per document slide, as appendPresentationParts builds it in the same order.
        for (qsizetype i = 0; i < qsizetype(document.slides.size()); ++i)
            x.empty(u"p:sldId"_s, {{u"id"_s, number(firstSlideId + i)}, {u"r:id"_s, slides[i]}});
        x.end();
    }
    const SlideSize& size = document.slideSize;
    // Only the standard size gets a type, "screen4x3"; every other size, widescreen included,
    // passes std::nullopt for it.
    x.empty(u"p:sldSz"_s, {{u"cx"_s, number(size.width)},
                           {u"cy"_s, number(size.height)},
                           {u"type"_s, size == standardSlideSize ? std::optional(u"screen4x3"_s)
                                                                 : std::nullopt}});
    // The notes page size is fixed and does not follow the slide size.
    x.empty(u"p:notesSz"_s, {{u"cx"_s, u"6858000"_s}, {u"cy"_s, u"9144000"_s}});
    x.start(u"p:defaultTextStyle"_s);
    plainTextLevels(x);
    x.end();
    // Closes p:presentation; each start above needs its end before finish is called.
    x.end();
    return x.finish();
}

// A properties part with its namespaces declared and no content.
QByteArray presentationPropertiesPart()
{
    XmlPart x;
    x.start(u"p:presentationPr"_s, {{u"xmlns:a"_s, nsA}, {u"xmlns:r"_s, nsR}, {u"xmlns:p"_s, nsP}});
    x.end();
    return x.finish();
}

// Writes a scale of percent/100 on both axes and an origin at 0,0 as siblings inside the element
// the caller has opened, which the caller closes; 100 gives n="100" d="100".
void viewScale(XmlPart& x, int percent)
{
    x.start(u"p:scale"_s);
    x.empty(u"a:sx"_s, {{u"n"_s, number(percent)}, {u"d"_s, u"100"_s}});
    x.empty(u"a:sy"_s, {{u"n"_s, number(percent)}, {u"d"_s, u"100"_s}});
    x.end();
    x.empty(u"p:origin"_s, {{u"x"_s, u"0"_s}, {u"y"_s, u"0"_s}});
}

// A fixed view: none of its values depend on the document.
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
    // An empty guide list, written so the slide view element is complete.
    x.empty(u"p:guideLst"_s);
    x.end();
    x.end();
    x.start(u"p:notesTextViewPr"_s);
    x.start(u"p:cViewPr"_s);
    viewScale(x, 100);
    x.end();
    x.end();
    // The grid spacing is fixed, in both directions the same.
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

} // namespace

// The master and slide relationship ids are gathered first because presentationPart needs them;
// the other four targets appear only in the relationships part.
void appendPresentationParts(std::vector<PackagePart>& parts, const Document& document,
                             PackageKind kind)
{
    Relationships relationships;
    const QString master =
        relationships.add(officeRelationship(u"slideMaster"_s), u"slideMasters/slideMaster1.xml"_s);
    QStringList slides;
    // Slides are numbered from 1, so slide i points at slides/slide(i+1).xml, the same names
    // appendSlideParts gives the slide parts.
    for (qsizetype i = 0; i < qsizetype(document.slides.size()); ++i)
        slides << relationships.add(officeRelationship(u"slide"_s),
                                    u"slides/slide"_s + number(i + 1) + u".xml"_s);
    relationships.add(officeRelationship(u"presProps"_s), u"presProps.xml"_s);
    relationships.add(officeRelationship(u"viewProps"_s), u"viewProps.xml"_s);
    relationships.add(officeRelationship(u"theme"_s), u"theme/theme1.xml"_s);
    relationships.add(officeRelationship(u"tableStyles"_s), u"tableStyles.xml"_s);

    // A template package gets the template main content type, any other kind the presentation one;
    // the rest of the part is the same.
    parts.push_back(
        {u"ppt/presentation.xml"_s,
         xmlPartType + (kind == PackageKind::Template ? u"presentationml.template.main+xml"_s
                                                      : u"presentationml.presentation.main+xml"_s),
         presentationPart(document, master, slides), true});
    // Written after every add above, since part() can only list what has been added.
    parts.push_back(
        {u"ppt/_rels/presentation.xml.rels"_s, relationshipsType, relationships.part(), true});
    parts.push_back({u"ppt/presProps.xml"_s, xmlPartType + u"presentationml.presProps+xml"_s,
                     presentationPropertiesPart(), true});
    parts.push_back({u"ppt/viewProps.xml"_s, xmlPartType + u"presentationml.viewProps+xml"_s,
                     viewPropertiesPart(), true});
    parts.push_back({u"ppt/tableStyles.xml"_s, xmlPartType + u"presentationml.tableStyles+xml"_s,
                     tableStylesPart(), true});
}

} // namespace vellomark::builtin::parts
