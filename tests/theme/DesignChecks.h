#pragma once

// The design rules worked out again, apart from the theme library, straight from their
// words: the slide rendered 1280 pixels wide; a text area readable when its colour reaches
// WCAG 2's 4.5:1 against at least 90 % of the pixels behind it; body text on a calm backdrop,
// the RMS of L* minus its Gaussian blur of sigma 8 pixels at most 2. The blur here is a true
// Gaussian (the library's is three box blurs).

#include "tests/support/ContrastRule.h"

#include <QImage>
#include <QRectF>
#include <QRgb>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace vellomark::theme::test {

inline QImage at1280(const QImage& picture)
{
    return picture
        .scaled(1280, int(std::lround(1280.0 * picture.height() / picture.width())),
                Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// The luminance of an opaque pixel; the channels' linear light looked up once each.
inline double luminanceOf(QRgb colour)
{
    static const std::vector<double> linear = [] {
        std::vector<double> table(256);
        for (int i = 0; i < 256; ++i)
            table[std::size_t(i)] = contrast::linearChannel(i);
        return table;
    }();
    return 0.2126 * linear[std::size_t(qRed(colour))] +
           0.7152 * linear[std::size_t(qGreen(colour))] +
           0.0722 * linear[std::size_t(qBlue(colour))];
}

inline double ratioOf(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct SeenThrough
{
    QRgb colour;
    double opacity;
};

// The share of the pixels whose centres lie in the frame against which the text reaches
// 4.5:1, bare or through a panel.
inline double readableShare(const QImage& slide, const QRectF& frame, QRgb text,
                            const std::optional<SeenThrough>& panel = std::nullopt)
{
    const double t = luminanceOf(text);
    long count = 0, readable = 0;
    for (int y = 0; y < slide.height(); ++y) {
        if (y + 0.5 < frame.top() * slide.height() || y + 0.5 >= frame.bottom() * slide.height())
            continue;
        const auto* line = reinterpret_cast<const QRgb*>(slide.constScanLine(y));
        for (int x = 0; x < slide.width(); ++x) {
            if (x + 0.5 < frame.left() * slide.width() || x + 0.5 >= frame.right() * slide.width())
                continue;
            double behind = 0;
            if (panel) {
                const double a = panel->opacity;
                behind = contrast::relativeLuminance(
                    qRed(panel->colour) * a + qRed(line[x]) * (1 - a),
                    qGreen(panel->colour) * a + qGreen(line[x]) * (1 - a),
                    qBlue(panel->colour) * a + qBlue(line[x]) * (1 - a));
            } else {
                behind = luminanceOf(line[x]);
            }
            ++count;
            if (ratioOf(t, behind) >= 4.5 - 1e-9)
                ++readable;
        }
    }
    return count ? double(readable) / double(count) : 1.0;
}

inline double lightnessOf(double luminance)
{
    return luminance > 216.0 / 24389.0 ? 116.0 * std::cbrt(luminance) - 16.0
                                       : luminance * 24389.0 / 27.0;
}

// RMS of L* minus its Gaussian blur (sigma 8) over the frame's pixels; the blur takes the
// pixels around the frame too, edges repeated.
inline double busyness(const QImage& slide, const QRectF& frame)
{
    const int width = slide.width(), height = slide.height();
    std::vector<double> plane(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(slide.constScanLine(y));
        for (int x = 0; x < width; ++x)
            plane[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                lightnessOf(luminanceOf(line[x]));
    }
    constexpr double sigma = 8.0;
    constexpr int reach = 24;
    std::vector<double> kernel(2 * reach + 1);
    double total = 0;
    for (int i = -reach; i <= reach; ++i)
        total += kernel[std::size_t(i + reach)] = std::exp(-i * i / (2 * sigma * sigma));
    for (double& k : kernel)
        k /= total;
    const auto at = [&](const std::vector<double>& p, int x, int y) {
        return p[std::size_t(std::clamp(y, 0, height - 1)) * std::size_t(width) +
                 std::size_t(std::clamp(x, 0, width - 1))];
    };
    const int left = std::max(0, int(frame.left() * width) - reach);
    const int right = std::min(width, int(frame.right() * width) + reach + 1);
    const int top = std::max(0, int(frame.top() * height) - reach);
    const int bottom = std::min(height, int(frame.bottom() * height) + reach + 1);
    std::vector<double> across(plane.size(), 0.0), smooth(plane.size(), 0.0);
    for (int y = std::max(0, top - reach); y < std::min(height, bottom + reach); ++y) {
        for (int x = left; x < right; ++x) {
            double sum = 0;
            for (int i = -reach; i <= reach; ++i)
                sum += kernel[std::size_t(i + reach)] * at(plane, x + i, y);
            across[std::size_t(y) * std::size_t(width) + std::size_t(x)] = sum;
        }
    }
    double squares = 0;
    long count = 0;
    for (int y = 0; y < height; ++y) {
        if (y + 0.5 < frame.top() * height || y + 0.5 >= frame.bottom() * height)
            continue;
        for (int x = 0; x < width; ++x) {
            if (x + 0.5 < frame.left() * width || x + 0.5 >= frame.right() * width)
                continue;
            double sum = 0;
            for (int i = -reach; i <= reach; ++i)
                sum += kernel[std::size_t(i + reach)] * at(across, x, y + i);
            const double difference = at(plane, x, y) - sum;
            squares += difference * difference;
            ++count;
        }
    }
    return count ? std::sqrt(squares / double(count)) : 0.0;
}

} // namespace vellomark::theme::test
