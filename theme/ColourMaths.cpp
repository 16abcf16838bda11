#include "theme/ColourMaths.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellomark::theme {

namespace {

double clampChannel(double value)
{
    return std::clamp(value, 0.0, 255.0);
}

// Half a step of an 8-bit channel: a colour this close to the gamut rounds into it.
constexpr double gamutTolerance = 0.5;

} // namespace

Rgb toRgb(QRgb colour)
{
    return {double(qRed(colour)), double(qGreen(colour)), double(qBlue(colour))};
}

QRgb toQRgb(const Rgb& colour)
{
    return qRgb(int(std::lround(clampChannel(colour.red))),
                int(std::lround(clampChannel(colour.green))),
                int(std::lround(clampChannel(colour.blue))));
}

double linearFromSrgb(double channel)
{
    // Written as the tests' readability rule writes it, so both measure a block alike to
    // the last bit.
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double srgbFromLinear(double linear)
{
    const double c =
        linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    return c * 255.0;
}

double relativeLuminance(const Rgb& colour)
{
    return 0.2126 * linearFromSrgb(colour.red) + 0.7152 * linearFromSrgb(colour.green) +
           0.0722 * linearFromSrgb(colour.blue);
}

double relativeLuminance(QRgb colour)
{
    return relativeLuminance(toRgb(colour));
}

double contrastRatio(double luminanceA, double luminanceB)
{
    const double lighter = std::max(luminanceA, luminanceB);
    const double darker = std::min(luminanceA, luminanceB);
    return (lighter + 0.05) / (darker + 0.05);
}

double contrastRatio(QRgb a, QRgb b)
{
    return contrastRatio(relativeLuminance(a), relativeLuminance(b));
}

double contrastRatio(const Rgb& a, const Rgb& b)
{
    return contrastRatio(relativeLuminance(a), relativeLuminance(b));
}

Oklab toOklab(const Rgb& colour)
{
    const double r = linearFromSrgb(colour.red);
    const double g = linearFromSrgb(colour.green);
    const double b = linearFromSrgb(colour.blue);
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Oklab toOklab(QRgb colour)
{
    return toOklab(toRgb(colour));
}

Rgb rgbFromOklab(const Oklab& colour)
{
    const double l1 = colour.L + 0.3963377774 * colour.a + 0.2158037573 * colour.b;
    const double m1 = colour.L - 0.1055613458 * colour.a - 0.0638541728 * colour.b;
    const double s1 = colour.L - 0.0894841775 * colour.a - 1.2914855480 * colour.b;
    const double l = l1 * l1 * l1;
    const double m = m1 * m1 * m1;
    const double s = s1 * s1 * s1;
    const double r = 4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s;
    const double g = -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s;
    const double b = -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s;
    // Linear light below zero has no sRGB curve: keep its sign so a colour outside the
    // gamut shows as a channel below 0.
    const auto encode = [](double linear) {
        return linear < 0 ? -srgbFromLinear(-linear) : srgbFromLinear(linear);
    };
    return {encode(r), encode(g), encode(b)};
}

bool inSrgbGamut(const Oklab& colour)
{
    const Rgb rgb = rgbFromOklab(colour);
    const auto inside = [](double channel) {
        return channel >= -gamutTolerance && channel <= 255.0 + gamutTolerance;
    };
    return inside(rgb.red) && inside(rgb.green) && inside(rgb.blue);
}

QRgb toQRgbInGamut(const Oklab& colour)
{
    if (colour.L <= 0)
        return qRgb(0, 0, 0);
    if (colour.L >= 1)
        return qRgb(255, 255, 255);
    if (inSrgbGamut(colour))
        return toQRgb(rgbFromOklab(colour));
    // Bisect the share of the chroma kept; grey at the same lightness is always inside.
    double inside = 0;
    double outside = 1;
    for (int step = 0; step < 24; ++step) {
        const double middle = (inside + outside) / 2;
        if (inSrgbGamut({colour.L, colour.a * middle, colour.b * middle}))
            inside = middle;
        else
            outside = middle;
    }
    return toQRgb(rgbFromOklab({colour.L, colour.a * inside, colour.b * inside}));
}

double chroma(const Oklab& colour)
{
    return std::hypot(colour.a, colour.b);
}

double hueDegrees(const Oklab& colour)
{
    const double degrees = std::atan2(colour.b, colour.a) * 180.0 / std::numbers::pi;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

Oklab fromLch(double lightness, double chromaValue, double hue)
{
    const double radians = hue * std::numbers::pi / 180.0;
    return {lightness, chromaValue * std::cos(radians), chromaValue * std::sin(radians)};
}

double hueDistance(double hueA, double hueB)
{
    const double difference = std::fmod(std::abs(hueA - hueB), 360.0);
    return difference > 180.0 ? 360.0 - difference : difference;
}

Rgb composite(const Rgb& panel, double opacity, const Rgb& under)
{
    const double rest = 1.0 - opacity;
    return {panel.red * opacity + under.red * rest, panel.green * opacity + under.green * rest,
            panel.blue * opacity + under.blue * rest};
}

QImage asRgb32(const QImage& picture)
{
    if (picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32)
        return picture;
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace vellomark::theme
