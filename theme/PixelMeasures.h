#pragma once

// How a slide is judged where its text sits, pixel by pixel, as a person sees it on a screen:
// the slide rendered 1280 pixels wide; text readable when its colour reaches WCAG 2's 4.5:1
// against at least 90 % of the pixels behind it (fine texture, as stripes, counts pixel by
// pixel, never averaged away); the backdrop calm when the lightness left once it is blurred
// (busy: the RMS of L* minus its Gaussian blur of 8 pixels) is at most 2.

#include <QImage>
#include <QRectF>
#include <QRgb>
#include <cstdint>
#include <vector>

namespace vellomark::theme {

inline constexpr int kMeasuredWidth = 1280;
inline constexpr double kTextContrast = 4.5;
inline constexpr double kReadableShare = 0.90;
// What the design aims at: an application's rendering of the slide resamples its picture and
// smooths its letters otherwise than the measured picture does, which moves the share by a
// few hundredths.
inline constexpr double kAimedReadableShare = 0.93;
inline constexpr double kBusySigma = 8.0;
inline constexpr double kCalmBusyness = 2.0;

// The slide's picture as a screen shows the slide: scaled (smoothly, up or down) to 1280
// pixels across, in its own proportions, as 32-bit RGB. Null for a null picture.
QImage measuredSlide(const QImage& slidePicture);

// The pixels behind one text area, counted by their relative luminance in 8192 steps.
class Backdrop
{
public:
    Backdrop() = default;
    // The pixels of `slide` whose centres lie inside `frame` (shares of the slide).
    static Backdrop of(const QImage& slide, const QRectF& frame);
    // The same pixels seen through a panel of the colour at the opacity (0..1).
    static Backdrop through(const QImage& slide, const QRectF& frame, QRgb panel, double opacity);
    static Backdrop ofLuminances(std::vector<float> luminances);

    bool isEmpty() const { return count() == 0; }
    // The share 0..1 of the pixels against which text of the colour reaches 4.5:1; 1 when
    // there are none.
    double readableShare(QRgb text) const;
    // Whether text of the colour reads here with the design's margin (kAimedReadableShare).
    bool readable(QRgb text) const { return readableShare(text) >= kAimedReadableShare; }
    // The luminance below which the share of the pixels lies (0..1).
    double percentile(double share) const;

private:
    std::uint64_t count() const { return m_atOrBelow.empty() ? 0 : m_atOrBelow.back(); }
    // The pixels at or below each step of luminance.
    std::vector<std::uint64_t> m_atOrBelow;
};

// RMS of L* minus its Gaussian blur (sigma 8 pixels of the 1280-pixel slide) over the
// pixels inside the frame; 0 for a frame that holds none.
double busyness(const QImage& measured, const QRectF& frame);

// The picture blurred by a Gaussian of `sigma` pixels, approximated by three box blurs;
// edges repeat their outermost pixels.
QImage blurred(const QImage& picture, double sigma);

// CIE L* (0 black .. 100 white) of a relative luminance, and back.
double lightnessFromLuminance(double luminance);
double luminanceFromLightness(double lightness);

} // namespace vellomark::theme
