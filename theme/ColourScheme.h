// A presentation theme's colour scheme drawn from a picture's palette: text colours tinted
// with the picture's own hue, six accents in the picture's colours, and hyperlink colours.
#pragma once

#include "theme/ColourMaths.h"
#include "theme/Palette.h"

#include <QRgb>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace vellomark::theme {

// The twelve colours of a theme's colour scheme (dk1, lt1, dk2, lt2, accent1..6, hlink,
// folHlink). On a light picture the colour map is bg1 = light1, tx1 = dark1; on a dark one
// it is swapped.
struct ColourScheme
{
    QRgb dark1 = 0;
    QRgb light1 = 0;
    QRgb dark2 = 0;
    QRgb light2 = 0;
    std::array<QRgb, 6> accents{};
    QRgb hyperlink = 0;
    QRgb followedHyperlink = 0;

    friend bool operator==(const ColourScheme&, const ColourScheme&) = default;
};

// The hue the text colours lean to, and how far (0..1).
struct Tint
{
    double hue = 0;
    double strength = 0;

    friend bool operator==(const Tint&, const Tint&) = default;
};

// Below this OKLab chroma a palette colour counts as grey: JPEG noise on a grey picture
// stays well under it.
inline constexpr double greyChroma = 0.03;

// Accents closer in hue than this (degrees) would read as one colour in a chart.
inline constexpr double accentHueGap = 35.0;

// Accents reach this contrast ratio against what they sit on, and aim a little above it: a
// colour rounded to 8 bits, and the picture under it resampled when a slide is shown, take a
// few hundredths off the ratio.
inline constexpr double accentContrast = 3.0;
inline constexpr double accentContrastAimed = 3.15;

// The picture's tint: the hue of its most used colourful colour, stronger the more of the
// picture it covers and the more colourful it is; nothing for a grey picture.
std::optional<Tint> pictureTint(const std::vector<PaletteColour>& palette);

// The dark text colour at a step 0..1 from the designed tinted dark (0) to black (1).
QRgb darkText(const std::optional<Tint>& tint, double towardsBlack);

// The light text colour at a step 0..1 from the designed tinted light (0) to white (1).
QRgb lightText(const std::optional<Tint>& tint, double towardsWhite);

// The secondary dark and light (dk2, lt2): the tint made plainer.
QRgb darkSecondary(const std::optional<Tint>& tint);
QRgb lightSecondary(const std::optional<Tint>& tint);

// The first of 65 steps from the designed colour to black or white (`step` gives the colour
// at 0..1) that the test accepts; black or white when none before it does.
QRgb firstAccepted(const std::function<QRgb(double)>& step,
                   const std::function<bool(QRgb)>& accept);

// Six accents, distinct in hue by at least accentHueGap and ordered by how much of the
// picture is of their hue: the picture's colourful colours grouped by hue, most used first;
// where the picture has fewer than six hues, the rest are neighbours and complements of its
// hues. All reach accentContrast against the picture's mean colour, on its darker side
// when black contrasts with the mean more than white does, else on its lighter side. A grey
// picture gets six muted hues.
std::array<QRgb, 6> chooseAccents(const std::vector<PaletteColour>& palette,
                                  const Rgb& pictureMean);

// The same six hues, each darker (or lighter) than a backdrop of `boundLuminance` by
// accentContrast: for accents that sit on every backdrop at least as light (or as dark).
std::array<QRgb, 6> chooseAccents(const std::vector<PaletteColour>& palette, bool darker,
                                  double boundLuminance);

// Hyperlink and followed-hyperlink colours: a blue (an accent's hue if one is near blue) and
// a muted violet beside it, each the first step towards black (dark text) or white (light
// text) that the test accepts.
std::pair<QRgb, QRgb> chooseLinks(const std::array<QRgb, 6>& accents, bool lightTextSide,
                                  const std::function<bool(QRgb)>& accept);

} // namespace vellomark::theme
