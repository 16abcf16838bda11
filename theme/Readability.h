// Whether text of a colour can be read where it sits on the picture: the picture under a
// text area is measured in 32 x 32 pixel blocks, and text must reach WCAG 2's 4.5:1
// against the mean colour of every block, or against the block seen through a panel.
#pragma once

#include "theme/ColourMaths.h"

#include <QImage>
#include <QRectF>
#include <QRgb>
#include <optional>
#include <vector>

namespace vellomark::theme {

inline constexpr int blockSize = 32;
inline constexpr double minimumTextContrast = 4.5;

// The height of the smallest pictures the program ships (the backgrounds' 16:9 renditions).
// A smaller picture is measured as if enlarged to it, so that a small photograph is looked
// at as closely as those: a thin pale mast up a dark 640 x 360 photograph fills blocks of
// its own instead of vanishing into the dark around it in 32-pixel blocks.
inline constexpr int smallestMeasuredHeight = 720;

// The side of a block, in pixels of a picture that fills the slide: 32, or on a picture
// less than 720 pixels high as many pixels as 32 are of 720 (at least 1).
int blockSideFor(int pictureHeight);

// The blocks under one text area: their mean sRGB colours, row by row, and those colours'
// relative luminances, worked out once since every text colour tried is held against them.
struct Blocks
{
    std::vector<Rgb> colours;
    std::vector<double> luminances;
    double darkest = 0;  // the least of the luminances
    double lightest = 0; // the greatest

    // The blocks of the given colours.
    static Blocks of(std::vector<Rgb> colours);
};

// For each frame (fractions 0..1 of the picture), every block of side x side pixels,
// aligned at the picture's (0, 0), that lies wholly inside it. A frame too small to hold a
// whole block is measured as one block: the mean of the pixels whose centres it holds. A
// null picture gives no blocks. `side` is 1 to 256.
std::vector<Blocks> measureBlocks(const QImage& picture, const std::vector<QRectF>& frames,
                                  int side);

// The lowest contrast ratio the text colour reaches against any of the blocks; 21 when
// there are none.
double worstContrast(QRgb text, const Blocks& blocks);

// True when the text colour reaches 4.5:1 against every block.
bool readableOver(QRgb text, const Blocks& blocks);

// The blocks as they look through a panel of the colour at the opacity.
Blocks throughPanel(QRgb panel, double opacity, const Blocks& blocks);

// The least opacity, a whole number of 255ths so that 8-bit compositing draws exactly it,
// at which a panel of the colour lets the text reach 4.5:1 over every block: 0 when the
// text needs no panel, nothing when even an opaque panel is not enough.
std::optional<double> leastPanelOpacity(QRgb text, QRgb panel, const Blocks& blocks);

} // namespace vellomark::theme
