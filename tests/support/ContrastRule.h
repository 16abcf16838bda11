// The readability rule every background must keep: wherever slide text sits,
// black text keeps a WCAG contrast ratio of at least 4.5:1 against the picture.
//
// The picture is cut into 32 x 32 pixel blocks aligned at (0, 0). Every block
// lying wholly inside one of the text zones (fractions of width and height) is
// measured: the mean of its decoded sRGB values per channel gives a colour
// whose WCAG relative luminance L must reach 0.175, since black text's ratio
// against it is (L + 0.05) / 0.05.
#pragma once

#include "core/SlideShape.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <cmath>
#include <limits>

namespace vellomark::contrast {

inline constexpr int blockSize = 32;
inline constexpr double minimumRatio = 4.5;
inline constexpr double minimumLuminance = minimumRatio * 0.05 - 0.05; // 0.175

struct Zone
{
    double left;
    double top;
    double right;
    double bottom;
};

// Where the text of the title slide (title, subtitle) and of the content slide (title,
// body) sits: core/SlideShape.h.
inline QList<Zone> textZones()
{
    QList<Zone> zones;
    for (const SlideFrame& text : {kCentredTitleText, kSubtitleText, kTitleText, kBodyText})
        zones.append({text.left / 1000.0, text.top / 1000.0, (text.left + text.width) / 1000.0,
                      (text.top + text.height) / 1000.0});
    return zones;
}

// sRGB channel value 0..255 to linear light.
inline double linearChannel(double value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double relativeLuminance(double red, double green, double blue)
{
    return 0.2126 * linearChannel(red) + 0.7152 * linearChannel(green) +
           0.0722 * linearChannel(blue);
}

inline double contrastAgainstBlack(double luminance)
{
    return (luminance + 0.05) / 0.05;
}

struct Result
{
    int blocksMeasured = 0;
    QPoint worstBlock{-1, -1}; // top-left pixel of the darkest measured block
    double worstLuminance = std::numeric_limits<double>::infinity();

    bool passes() const { return worstLuminance >= minimumLuminance; }
    double worstRatio() const { return contrastAgainstBlack(worstLuminance); }
};

inline bool blockInside(int x, int y, int width, int height, const Zone& zone, int size = blockSize)
{
    return x >= zone.left * width && x + size <= zone.right * width && y >= zone.top * height &&
           y + size <= zone.bottom * height;
}

inline bool blockInTextZone(int x, int y, int width, int height)
{
    for (const Zone& zone : textZones()) {
        if (blockInside(x, y, width, height, zone))
            return true;
    }
    return false;
}

// Mean colour of the block at (x, y), as relative luminance.
inline double blockLuminance(const QImage& rgb, int x, int y)
{
    double sum[3] = {0, 0, 0};
    for (int row = y; row < y + blockSize; ++row) {
        const uchar* line = rgb.constScanLine(row) + 3 * x;
        for (int col = 0; col < blockSize; ++col) {
            sum[0] += line[3 * col];
            sum[1] += line[3 * col + 1];
            sum[2] += line[3 * col + 2];
        }
    }
    const double n = blockSize * blockSize;
    return relativeLuminance(sum[0] / n, sum[1] / n, sum[2] / n);
}

inline Result measure(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Result result;
    for (int y = 0; y + blockSize <= rgb.height(); y += blockSize) {
        for (int x = 0; x + blockSize <= rgb.width(); x += blockSize) {
            if (!blockInTextZone(x, y, rgb.width(), rgb.height()))
                continue;
            const double luminance = blockLuminance(rgb, x, y);
            ++result.blocksMeasured;
            if (luminance < result.worstLuminance) {
                result.worstLuminance = luminance;
                result.worstBlock = QPoint(x, y);
            }
        }
    }
    return result;
}

} // namespace vellomark::contrast
