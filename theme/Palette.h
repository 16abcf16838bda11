// The colours a picture is made of: a deterministic sample of its pixels, cut into boxes
// of colour by Wu's quantiser, then settled by k-means in OKLab so that each colour is the
// mean of the pixels nearest it as the eye judges nearness.
#pragma once

#include "theme/ColourMaths.h"

#include <QImage>
#include <QRgb>
#include <vector>

namespace vellomark::theme {

// One colour of a picture and the share 0..1 of the sampled pixels nearest it.
struct PaletteColour
{
    QRgb colour = 0;
    Oklab lab;
    double share = 0;
};

inline constexpr int defaultSampleCount = 4096;
inline constexpr int defaultPaletteSize = 16;

// About `count` opaque pixels spread evenly over the picture, one from each cell of a grid
// of the picture's proportions, at a place in the cell fixed by the cell's number; the
// same picture gives the same samples. Empty for a null picture.
std::vector<QRgb> samplePixels(const QImage& picture, int count = defaultSampleCount);

// Wu's quantiser: at most `maxColours` colours, each the mean of a box of a 16-level RGB
// histogram, the box of largest variance cut first; sorted by share, most used first.
std::vector<PaletteColour> wuQuantise(const std::vector<QRgb>& samples, int maxColours);

// Lloyd's k-means over the samples in OKLab from the given starting colours, until no
// sample changes colour (or `maxRounds`); colours left with no sample are dropped; sorted
// by share, most used first, then by colour value.
std::vector<PaletteColour> refineInOklab(const std::vector<QRgb>& samples,
                                         const std::vector<PaletteColour>& start,
                                         int maxRounds = 10);

// The picture's palette: its samples quantised by Wu and refined in OKLab.
std::vector<PaletteColour> extractPalette(const QImage& picture,
                                          int maxColours = defaultPaletteSize);

// The mean sRGB colour of the samples (black when there are none).
Rgb meanColour(const std::vector<QRgb>& samples);

} // namespace vellomark::theme
