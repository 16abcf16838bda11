#pragma once

// What several parts of the package share: the namespaces and content types they are
// written with, the placeholders and their boxes, backgrounds, text levels, the
// relationships a part keeps and the pictures the package holds.

#include "core/SlideShape.h"
#include "template/builtin/Document.h"
#include "template/builtin/PackageParts.h"
#include "template/builtin/XmlPart.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace vellomark::builtin::parts {

// Set up when the program starts, in an order no other file can count on: use them while
// parts are written, never to set up a value of another file's namespace.
extern const QString nsA;
extern const QString nsR;
extern const QString nsP;
extern const QString xmlPartType;
extern const QString relationshipsType;
extern const QString pngType;
extern const QString jpegType;
extern const QString themeName;
extern const QString fontName;

QString number(qint64 n);

// Ids of the master and its layouts share one range that starts where the file format
// wants it to.
inline constexpr qint64 masterId = 2147483648;

// The type of one of the office document's own relationships ("slideLayout").
QString officeRelationship(const QString& name);

// The relationships of one part. Each one added gets the next id, rId1, rId2, ..., which
// the part refers to.
class Relationships
{
public:
    // Adds a relationship of the full type to the target; returns its id.
    QString add(const QString& type, const QString& target);
    // The part's .rels part.
    QByteArray part() const;

private:
    std::vector<std::pair<QString, QString>> m_relationships; // type, target
};

// Each distinct picture once, named in the order the master and the slides show them, as a
// PNG or, for a photograph, a JPEG.
class MediaParts
{
public:
    // The picture's part name ("image1.png", "image2.jpeg") when the fill shows one, else
    // empty. A picture is encoded when it is first named.
    QString nameOf(const BackgroundFill& fill);
    // The id of the fill's picture among the part's relationships, added when the fill
    // shows one; else empty.
    QString relationship(const BackgroundFill& fill, Relationships& relationships);
    void append(std::vector<PackagePart>& parts) const;

private:
    struct Picture
    {
        QString name;
        QString contentType;
        QByteArray data;
    };
    std::map<const QImage*, std::size_t> m_indexes;
    std::vector<Picture> m_pictures;
};

// A placeholder's box, in EMU.
struct Box
{
    qint64 x, y, cx, cy;
};

// A placeholder's frame on a slide of the size.
constexpr Box frameBox(const SlideFrame& frame, const SlideSize& size)
{
    return {size.width * frame.left / 1000, size.height * frame.top / 1000,
            size.width * frame.width / 1000, size.height * frame.height / 1000};
}

// What each placeholder kind is called and how it is marked.
enum class Placeholder
{
    Title,
    MasterBody,
    Body,
    CentredTitle,
    Subtitle
};

QString layoutPartName(SlideLayout layout);

void schemeColour(XmlPart& x, const QString& value);
void solidSchemeFill(XmlPart& x, const QString& value);

// "RRGGBB" for a colour as the object model passes it (0x00BBGGRR).
QString hexColour(presentation::AutomationColour colour);

// A colour of the look as a part refers to it: by the scheme colour that gives it through
// the master's colour map (tx1, bg1, tx2 or bg2), so that a new colour scheme chosen in the
// presentation application carries it along; else as the fixed colour.
struct LookColour
{
    QString scheme; // empty: the fixed colour
    QString rgb;    // RRGGBB
};
LookColour lookColour(const presentation::SlideLook& look, presentation::AutomationColour colour);
// Text in the theme's own text colour, as a look without colours leaves it.
LookColour themeTextColour();
// A solid fill of the colour, at the opacity in thousandths of a percent (100000 opaque).
void solidFill(XmlPart& x, const LookColour& colour, int alpha = 100000);
void offsetAndExtent(XmlPart& x, const Box& box);
void groupShapeProperties(XmlPart& x);
void placeholderShapeName(XmlPart& x, Placeholder placeholder, int shapeId);
void shapeBox(XmlPart& x, const Box& box, bool withGeometry);
void promptParagraph(XmlPart& x, const QString& prompt, int level = 0);
void masterClrMapOverride(XmlPart& x);

// Run properties of a text level: size in hundredths of a point, the theme's colour and
// its major (titles) or minor (everything else) font.
void levelRunProperties(XmlPart& x, int size, bool majorFont,
                        const LookColour& colour = themeTextColour());
// Opens a text level's paragraph properties; an indent of 0 is not written.
void levelParagraphStart(XmlPart& x, int level, qint64 marginLeft, qint64 indent,
                         const QString& align);
// Nine plain levels of 18 point text, each indented half an inch more: the text outside
// placeholders.
void plainTextLevels(XmlPart& x);

// A master's or a slide's background; the picture's relationship id when it shows one.
void background(XmlPart& x, const BackgroundFill& fill, const QString& pictureRelationship);

} // namespace vellomark::builtin::parts
