#pragma once

// The layouts of a designed template and where their placeholders sit, as shares (0 to 1)
// of the slide: the same grid on 4:3 and 16:9 slides, the title slide's text where the
// theme puts it, and the other layouts' text inside a column of the slide's width.

#include <QRectF>
#include <QString>
#include <array>
#include <vector>

namespace vellomark::theme {

// The layouts of a designed template, in the order the template lists them.
enum class DesignedLayout
{
    Title,
    TitleAndContent,
    SectionHeader,
    TwoContent,
    Comparison,
    TitleOnly,
    Blank,
    ContentWithCaption,
    PictureWithCaption
};

inline constexpr std::array<DesignedLayout, 9> kDesignedLayouts{DesignedLayout::Title,
                                                                DesignedLayout::TitleAndContent,
                                                                DesignedLayout::SectionHeader,
                                                                DesignedLayout::TwoContent,
                                                                DesignedLayout::Comparison,
                                                                DesignedLayout::TitleOnly,
                                                                DesignedLayout::Blank,
                                                                DesignedLayout::ContentWithCaption,
                                                                DesignedLayout::PictureWithCaption};

// "Title Slide", "Title and Content", ... as presentation applications name them.
QString designedLayoutName(DesignedLayout layout);

// Whether the layout shows the content slides' calm rendering of the picture: all but the
// title slide and the blank one, which show the picture itself.
bool showsContentBackdrop(DesignedLayout layout);

enum class PlaceholderRole
{
    Title,    // a slide's title; the title slide's is centred on nothing but its frame
    Subtitle, // the title slide's
    Body,     // bulleted text
    Heading,  // a comparison's heading over its column
    Caption,  // the text beside a content or a picture
    Content,  // text, or a table, chart or picture put there
    Picture,
    Date,
    Footer,
    SlideNumber
};

// Where a placeholder's text runs from.
enum class TextAnchor
{
    Top,
    Middle,
    Bottom
};

struct DesignedPlaceholder
{
    PlaceholderRole role;
    int index; // among the layout's placeholders, as the file format numbers them (0: title)
    QRectF frame;
    TextAnchor anchor;
};

// The part of a content slide's width its text keeps to: the whole slide but for the
// margins, or the side beside a strip of the picture.
struct TextColumn
{
    double left = 0.0;
    double right = 1.0;

    bool isWholeSlide() const { return left <= 0.0 && right >= 1.0; }
    friend bool operator==(const TextColumn&, const TextColumn&) = default;
};

// The title slide's title and, beneath it, its subtitle.
struct TitleBlock
{
    QRectF title;
    QRectF subtitle;

    // Both, with the room the text keeps from the frames' edges.
    QRectF bounds() const { return title.united(subtitle); }
    friend bool operator==(const TitleBlock&, const TitleBlock&) = default;
};

// The margin on either side of a slide, and on either side inside a column beside a strip.
inline constexpr double kSlideMargin = 0.07;
inline constexpr double kColumnMargin = 0.045;

// The title block whose title starts at `top` (a share of the slide's height): `titleLines`
// lines of title over one line of subtitle, across the slide between its margins, or
// between `left` and `right`.
TitleBlock titleBlockAt(double top, double left = kSlideMargin, double right = 1.0 - kSlideMargin,
                        int titleLines = 1);

// Where the placeholders of the layout sit, the title slide's in the block, the others' in
// the column; date, footer and slide number on every layout.
std::vector<DesignedPlaceholder>
designedPlaceholders(DesignedLayout layout, const TextColumn& column, const TitleBlock& titleBlock);

} // namespace vellomark::theme
