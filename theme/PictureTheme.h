// The theme a background picture gets: a colour scheme drawn from the picture, text colours
// that can be read wherever the slides' text sits on it, and a panel behind any text area
// where no text colour can be read on the bare picture.
//
// Every text area is measured in 32 x 32 pixel blocks (see Readability.h); its text colour
// reaches 4.5:1 against every block, or against every block seen through its panel.
#pragma once

#include "theme/ColourScheme.h"

#include <QImage>
#include <QRectF>
#include <QRgb>
#include <optional>
#include <vector>

namespace vellomark::theme {

enum class TextRole
{
    Title,
    Body
};

// A text placeholder of a slide layout; its frame is in fractions 0..1 of the slide, which
// has the picture's proportions.
struct TextArea
{
    int layout = 0;
    TextRole role = TextRole::Title;
    QRectF frame;

    friend bool operator==(const TextArea&, const TextArea&) = default;
};

// A rounded rectangle covering a text area's frame, behind its text.
struct Panel
{
    QRgb colour = 0;
    double opacity = 0; // 0..1, a whole number of 255ths
    // A fraction of the frame's height, making every panel's corners 2% of the slide's
    // height (at most half the frame's height).
    double cornerRadius = 0;

    friend bool operator==(const Panel&, const Panel&) = default;
};

// How one text area is kept readable.
struct AreaStyle
{
    TextArea area;
    QRgb text = 0; // the role's text colour, unless only the other one can be read here
    std::optional<Panel> panel;

    friend bool operator==(const AreaStyle&, const AreaStyle&) = default;
};

struct PictureTheme
{
    ColourScheme scheme;
    QRgb titleText = 0; // the scheme's dark1 or light1
    QRgb bodyText = 0;  // the scheme's dark1 or light1
    // The body text is light1: the picture is dark, and the colour map is swapped
    // (bg1 = dark1, tx1 = light1, bg2 = dark2, tx2 = light2).
    bool lightText = false;
    std::vector<AreaStyle> areas; // one for each text area given, in the same order

    friend bool operator==(const PictureTheme&, const PictureTheme&) = default;
};

// Where the text of the program's two layouts sits (the same fractions on 4:3 and 16:9
// slides; core/SlideShape.h): layout 0, Title Slide: title and subtitle; layout 1, Title
// and Content: title and body.
std::vector<TextArea> slideTextAreas();

// The theme for the picture and the text areas laid over it. The same picture and areas
// give the same theme to the last bit. A null picture gives a neutral theme with dark text.
PictureTheme deriveTheme(const QImage& picture, const std::vector<TextArea>& areas);

} // namespace vellomark::theme
