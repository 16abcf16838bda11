#pragma once

// The readability rule worked out again, apart from the theme library, from the rule the
// backgrounds are held to (ContrastRule.h): the mean sRGB colour of every block wholly
// inside a frame, and WCAG 2 contrast against it, bare or through a panel. A block is 32
// pixels; on a picture less than 720 pixels high, round(32 x height / 720) pixels, as if
// the picture were enlarged to 720 pixels.

#include "tests/support/ContrastRule.h"

#include <QImage>
#include <QRectF>
#include <QRgb>
#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace vellomark::theme::test {

struct BlockMean
{
    int x = 0, y = 0; // the block's top-left pixel
    double red = 0, green = 0, blue = 0;
};

inline int slideBlockSide(int height)
{
    return height >= 720 ? 32 : std::max(1, int(std::lround(32.0 * height / 720.0)));
}

inline std::vector<BlockMean> blocksUnder(const QImage& picture, const QRectF& frame, int size)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const contrast::Zone zone{frame.left(), frame.top(), frame.right(), frame.bottom()};
    std::vector<BlockMean> blocks;
    for (int y = 0; y + size <= rgb.height(); y += size) {
        for (int x = 0; x + size <= rgb.width(); x += size) {
            if (!contrast::blockInside(x, y, rgb.width(), rgb.height(), zone, size))
                continue;
            double sum[3] = {0, 0, 0};
            for (int row = y; row < y + size; ++row) {
                const uchar* line = rgb.constScanLine(row) + 3 * x;
                for (int col = 0; col < size; ++col) {
                    sum[0] += line[3 * col];
                    sum[1] += line[3 * col + 1];
                    sum[2] += line[3 * col + 2];
                }
            }
            const double n = size * size;
            blocks.push_back({x, y, sum[0] / n, sum[1] / n, sum[2] / n});
        }
    }
    return blocks;
}

// The blocks the theme is held to on a picture that fills the slide.
inline std::vector<BlockMean> blocksUnder(const QImage& picture, const QRectF& frame)
{
    return blocksUnder(picture, frame, slideBlockSide(picture.height()));
}

inline double luminanceOf(QRgb colour)
{
    return contrast::relativeLuminance(qRed(colour), qGreen(colour), qBlue(colour));
}

inline double ratio(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct SeenPanel
{
    QRgb colour;
    double opacity;
};

// The block as the text sees it: bare, or through the panel as renderers composite.
inline double luminanceBehind(const BlockMean& block, const std::optional<SeenPanel>& panel)
{
    if (!panel)
        return contrast::relativeLuminance(block.red, block.green, block.blue);
    const double a = panel->opacity;
    return contrast::relativeLuminance(qRed(panel->colour) * a + block.red * (1 - a),
                                       qGreen(panel->colour) * a + block.green * (1 - a),
                                       qBlue(panel->colour) * a + block.blue * (1 - a));
}

struct Worst
{
    double ratio = 21;
    int x = -1, y = -1;

    QString where() const
    {
        return QStringLiteral("%1:1 at block (%2, %3)").arg(ratio, 0, 'f', 3).arg(x).arg(y);
    }
};

inline Worst worstRatio(QRgb text, const std::vector<BlockMean>& blocks,
                        const std::optional<SeenPanel>& panel = std::nullopt)
{
    Worst worst;
    const double textLuminance = luminanceOf(text);
    for (const BlockMean& block : blocks) {
        const double r = ratio(textLuminance, luminanceBehind(block, panel));
        if (r < worst.ratio)
            worst = {r, block.x, block.y};
    }
    return worst;
}

} // namespace vellomark::theme::test
