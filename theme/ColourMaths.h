// Colour arithmetic the theme is made of: sRGB and linear light, WCAG 2 luminance and
// contrast, OKLab and its polar form, and compositing a panel over the picture. All of
// it pure and deterministic: the same inputs give the same bits on every run.
#pragma once

#include <QImage>
#include <QRgb>

namespace vellomark::theme {

// An sRGB colour with channels 0..255 that may be fractional, as the mean of a block of
// pixels or a composite is.
struct Rgb
{
    double red = 0;
    double green = 0;
    double blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A colour in OKLab: L 0 (black) .. 1 (white); a and b are its green-red and blue-yellow
// axes.
struct Oklab
{
    double L = 0;
    double a = 0;
    double b = 0;

    friend bool operator==(const Oklab&, const Oklab&) = default;
};

// The channels of an opaque QRgb (its alpha is ignored).
Rgb toRgb(QRgb colour);

// The nearest opaque QRgb: each channel clamped to 0..255 and rounded.
QRgb toQRgb(const Rgb& colour);

// An sRGB channel value 0..255 as linear light 0..1 (the WCAG 2 / IEC 61966-2-1 curve).
double linearFromSrgb(double channel);

// Linear light 0..1 as an sRGB channel value 0..255, not rounded.
double srgbFromLinear(double linear);

// WCAG 2 relative luminance 0..1.
double relativeLuminance(const Rgb& colour);
double relativeLuminance(QRgb colour);

// WCAG 2 contrast ratio 1..21 between two relative luminances, in either order.
double contrastRatio(double luminanceA, double luminanceB);
double contrastRatio(QRgb a, QRgb b);
double contrastRatio(const Rgb& a, const Rgb& b);

// The colour in OKLab.
Oklab toOklab(const Rgb& colour);
Oklab toOklab(QRgb colour);

// The sRGB colour of an OKLab one; channels fall outside 0..255 when it is outside the
// sRGB gamut.
Rgb rgbFromOklab(const Oklab& colour);

// True when the OKLab colour is inside the sRGB gamut (to a hair under half a step).
bool inSrgbGamut(const Oklab& colour);

// The OKLab colour as an opaque QRgb; outside the gamut its chroma is reduced, keeping its
// lightness and hue, until it fits.
QRgb toQRgbInGamut(const Oklab& colour);

// OKLCh: chroma (distance from grey) and hue in degrees 0..360.
double chroma(const Oklab& colour);
double hueDegrees(const Oklab& colour);
Oklab fromLch(double lightness, double chroma, double hueDegrees);

// The angle 0..180 between two hues in degrees.
double hueDistance(double hueA, double hueB);

// A panel of the given colour at the given opacity over a colour, as renderers composite:
// panel * opacity + under * (1 - opacity), per sRGB channel.
Rgb composite(const Rgb& panel, double opacity, const Rgb& under);

// The picture's pixels as 32-bit RGB (alpha, where there is one, left as it is): the picture
// itself, without a copy, when it already is.
QImage asRgb32(const QImage& picture);

} // namespace vellomark::theme
