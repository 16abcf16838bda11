#include "theme/ColourScheme.h"

#include <algorithm>
#include <cmath>

namespace vellomark::theme {

namespace {

// A palette colour this rare is a speck in the picture, not one of its colours.
constexpr double leastShare = 0.004;

// The hue a plain link has, and where the accents start on a grey picture.
constexpr double linkBlue = 255.0;

// Designed text colours: deep and near-white, with the tint's chroma at full strength.
constexpr double darkLightness = 0.25;
constexpr double darkChroma = 0.065;
constexpr double lightLightness = 0.975;
constexpr double lightChroma = 0.014;

// Accents drawn from the picture are made at least this colourful, so that a photo's dull
// browns and blues still make chart series that look chosen rather than faded.
constexpr double leastAccentChroma = 0.10;
constexpr double mostAccentChroma = 0.22;
// A grey picture's accents are kept quiet beside it.
constexpr double greyPictureAccentChroma = 0.07;

struct HueFamily
{
    double hue = 0;
    double lightness = 0;
    double chroma = 0;
    double share = 0;
};

// The picture's colourful colours grouped by hue: each joins the first group, in order of
// use, whose leading colour is within accentHueGap of it; a group keeps its leader's colour
// and adds up its members' shares.
std::vector<HueFamily> hueFamilies(const std::vector<PaletteColour>& palette)
{
    std::vector<HueFamily> families;
    for (const PaletteColour& colour : palette) {
        const double c = chroma(colour.lab);
        if (colour.share < leastShare || c < greyChroma)
            continue;
        const double hue = hueDegrees(colour.lab);
        auto family = std::find_if(families.begin(), families.end(), [&](const HueFamily& f) {
            return hueDistance(f.hue, hue) < accentHueGap;
        });
        if (family != families.end())
            family->share += colour.share;
        else
            families.push_back({hue, colour.lab.L, c, colour.share});
    }
    std::stable_sort(families.begin(), families.end(),
                     [](const HueFamily& a, const HueFamily& b) { return a.share > b.share; });
    return families;
}

// The middle of the widest stretch of the hue circle between the hues; the first such
// stretch counting from the lowest hue when two are as wide.
double middleOfWidestGap(const std::vector<double>& hues)
{
    if (hues.empty())
        return linkBlue;
    std::vector<double> sorted = hues;
    std::sort(sorted.begin(), sorted.end());
    double widest = -1;
    double middle = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const double from = sorted[i];
        const double to = i + 1 < sorted.size() ? sorted[i + 1] : sorted[0] + 360.0;
        if (to - from > widest) {
            widest = to - from;
            middle = std::fmod(from + (to - from) / 2, 360.0);
        }
    }
    return middle;
}

bool farFromAll(double hue, const std::vector<double>& hues)
{
    return std::all_of(hues.begin(), hues.end(),
                       [&](double other) { return hueDistance(hue, other) >= accentHueGap; });
}

// Hues for the accents a picture lacks: the neighbours of its hues, most used first, then
// their complements, so that the added colours sit with the picture's own rather than
// spreading evenly round the circle; the widest gap once those are taken.
double nextFillHue(const std::vector<double>& pictureHues, const std::vector<double>& taken)
{
    static constexpr double offsets[] = {0, 40, -40, 180, 80, -80, 140, -140};
    const std::vector<double> bases =
        pictureHues.empty() ? std::vector<double>{linkBlue} : pictureHues;
    for (const double offset : offsets) {
        for (const double base : bases) {
            const double hue = std::fmod(base + offset + 360.0, 360.0);
            if (farFromAll(hue, taken))
                return hue;
        }
    }
    return middleOfWidestGap(taken);
}

double median(std::vector<double> values, double fallback)
{
    if (values.empty())
        return fallback;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double tintHue(const std::optional<Tint>& tint)
{
    return tint ? tint->hue : 0.0;
}

double tintStrength(const std::optional<Tint>& tint)
{
    return tint ? tint->strength : 0.0;
}

} // namespace

std::optional<Tint> pictureTint(const std::vector<PaletteColour>& palette)
{
    const std::vector<HueFamily> families = hueFamilies(palette);
    if (families.empty())
        return std::nullopt;
    const HueFamily& leading = families.front();
    // A hue that covers a quarter of the picture, as colourful as a clear sky, tints fully.
    const double strength =
        std::min(1.0, leading.share / 0.25) * std::min(1.0, leading.chroma / 0.1);
    return Tint{leading.hue, strength};
}

QRgb darkText(const std::optional<Tint>& tint, double towardsBlack)
{
    const double rest = 1.0 - towardsBlack;
    return toQRgbInGamut(
        fromLch(darkLightness * rest, darkChroma * tintStrength(tint) * rest, tintHue(tint)));
}

QRgb lightText(const std::optional<Tint>& tint, double towardsWhite)
{
    const double lightness = lightLightness + (1.0 - lightLightness) * towardsWhite;
    return toQRgbInGamut(
        fromLch(lightness, lightChroma * tintStrength(tint) * (1.0 - towardsWhite), tintHue(tint)));
}

QRgb darkSecondary(const std::optional<Tint>& tint)
{
    return toQRgbInGamut(fromLch(0.40, 0.09 * tintStrength(tint), tintHue(tint)));
}

QRgb lightSecondary(const std::optional<Tint>& tint)
{
    return toQRgbInGamut(fromLch(0.93, 0.035 * tintStrength(tint), tintHue(tint)));
}

QRgb firstAccepted(const std::function<QRgb(double)>& step, const std::function<bool(QRgb)>& accept)
{
    constexpr int steps = 64;
    for (int i = 0; i < steps; ++i) {
        const QRgb colour = step(double(i) / steps);
        if (accept(colour))
            return colour;
    }
    return step(1.0);
}

std::array<QRgb, 6> chooseAccents(const std::vector<PaletteColour>& palette, const Rgb& pictureMean)
{
    const double meanLuminance = relativeLuminance(pictureMean);
    const bool darker = contrastRatio(0.0, meanLuminance) >= contrastRatio(1.0, meanLuminance);
    return chooseAccents(palette, darker, meanLuminance);
}

std::array<QRgb, 6> chooseAccents(const std::vector<PaletteColour>& palette, bool darker,
                                  double boundLuminance)
{
    struct Wanted
    {
        double hue, lightness, chroma;
    };
    std::vector<Wanted> wanted;
    for (const HueFamily& family : hueFamilies(palette)) {
        if (wanted.size() == 6)
            break;
        wanted.push_back({family.hue, family.lightness,
                          std::clamp(family.chroma, leastAccentChroma, mostAccentChroma)});
    }
    std::vector<double> pictureHues, lightnesses, chromas;
    for (const Wanted& w : wanted) {
        pictureHues.push_back(w.hue);
        lightnesses.push_back(w.lightness);
        chromas.push_back(w.chroma);
    }
    // Hues the picture lacks take the middle lightness and colourfulness of those it has.
    const double fillLightness = median(lightnesses, 0.6);
    const double fillChroma = median(chromas, greyPictureAccentChroma);
    std::vector<double> hues = pictureHues;
    while (wanted.size() < 6) {
        const double hue = nextFillHue(pictureHues, hues);
        hues.push_back(hue);
        wanted.push_back({hue, fillLightness, fillChroma});
    }

    const auto accepted = [&](QRgb colour) {
        const double luminance = relativeLuminance(colour);
        const bool onSide = darker ? luminance < boundLuminance : luminance > boundLuminance;
        return onSide && contrastRatio(luminance, boundLuminance) >= accentContrastAimed;
    };

    std::array<QRgb, 6> accents{};
    for (std::size_t i = 0; i < 6; ++i) {
        const Wanted& w = wanted[i];
        const auto at = [&](double lightness) {
            return toQRgbInGamut(fromLch(lightness, w.chroma, w.hue));
        };
        // Accents keep to a band of lightness for their side, so that a dark picture's
        // accents glow and a light picture's stay rich, whatever lightness the picture's
        // colour had.
        const double lightness =
            darker ? std::clamp(w.lightness, 0.45, 0.65) : std::clamp(w.lightness, 0.72, 0.86);
        if (accepted(at(lightness))) {
            accents[i] = at(lightness);
            continue;
        }
        // Move the lightness away from the picture's until the ratio is reached, no further:
        // black or white always reach it on the side chosen.
        double failing = lightness;
        double passing = darker ? 0.0 : 1.0;
        for (int step = 0; step < 30; ++step) {
            const double middle = (failing + passing) / 2;
            (accepted(at(middle)) ? passing : failing) = middle;
        }
        accents[i] = at(passing);
    }
    return accents;
}

std::pair<QRgb, QRgb> chooseLinks(const std::array<QRgb, 6>& accents, bool lightTextSide,
                                  const std::function<bool(QRgb)>& accept)
{
    double hue = linkBlue;
    double nearest = 50.0; // an accent further from blue than this does not read as a link
    for (const QRgb accent : accents) {
        const Oklab lab = toOklab(accent);
        if (chroma(lab) < greyChroma)
            continue;
        const double distance = hueDistance(hueDegrees(lab), linkBlue);
        if (distance < nearest) {
            nearest = distance;
            hue = hueDegrees(lab);
        }
    }
    const double lightness = lightTextSide ? 0.80 : 0.45;
    const auto walk = [&](double linkHue, double linkChroma) {
        return firstAccepted(
            [&](double t) {
                const double l =
                    lightTextSide ? lightness + (1.0 - lightness) * t : lightness * (1.0 - t);
                return toQRgbInGamut(fromLch(l, linkChroma * (1.0 - t), linkHue));
            },
            accept);
    };
    const double linkChroma = lightTextSide ? 0.12 : 0.17;
    return {walk(hue, linkChroma), walk(std::fmod(hue + 50.0, 360.0), linkChroma * 0.7)};
}

} // namespace vellomark::theme
