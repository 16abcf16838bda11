#include "theme/Readability.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace vellomark::theme {

namespace {

struct BlockRange
{
    int firstColumn = 0, lastColumn = -1; // inclusive
    int firstRow = 0, lastRow = -1;
    bool empty() const { return lastColumn < firstColumn || lastRow < firstRow; }
};

// The blocks wholly inside [low, high) of a side `length` pixels long, tested block by
// block as the readability rule states it rather than by rounding the edges, so that no
// rounding can let a block in or out.
std::pair<int, int> blocksAlong(double low, double high, int length, int side)
{
    int first = -1, last = -2;
    for (int index = 0; (index + 1) * side <= length; ++index) {
        const int start = index * side;
        if (start >= low * length && start + side <= high * length) {
            if (first < 0)
                first = index;
            last = index;
        }
    }
    return {first, last};
}

BlockRange blocksInside(const QRectF& frame, int width, int height, int side)
{
    const auto [firstColumn, lastColumn] = blocksAlong(frame.left(), frame.right(), width, side);
    const auto [firstRow, lastRow] = blocksAlong(frame.top(), frame.bottom(), height, side);
    if (firstColumn < 0 || firstRow < 0)
        return {};
    return {firstColumn, lastColumn, firstRow, lastRow};
}

// Mean colour of the pixels whose centres lie inside the frame; nothing when none do.
std::optional<Rgb> meanOfPixelsInside(const QImage& rgb, const QRectF& frame)
{
    const int width = rgb.width();
    const int height = rgb.height();
    std::int64_t sum[3] = {0, 0, 0};
    std::int64_t count = 0;
    for (int y = 0; y < height; ++y) {
        if (y + 0.5 < frame.top() * height || y + 0.5 >= frame.bottom() * height)
            continue;
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (x + 0.5 < frame.left() * width || x + 0.5 >= frame.right() * width)
                continue;
            sum[0] += qRed(line[x]);
            sum[1] += qGreen(line[x]);
            sum[2] += qBlue(line[x]);
            ++count;
        }
    }
    if (count == 0)
        return std::nullopt;
    const double n = double(count);
    return Rgb{double(sum[0]) / n, double(sum[1]) / n, double(sum[2]) / n};
}

// The sRGB curve by table, for the many looks at blocks through panels. Interpolating
// linearly between 1024 steps (a quarter of a level each) errs by at most a step squared
// over 8 times the curve's greatest second derivative (4.7e-5 per level squared): under
// 4e-7. So a luminance from the table is within `tableTolerance` of the exact one, and
// only a luminance that close to the 4.5:1 line is worked out exactly.
class LinearTable
{
public:
    LinearTable()
    {
        for (int i = 0; i <= steps; ++i)
            m_values[std::size_t(i)] = linearFromSrgb(i * 255.0 / steps);
    }

    double operator()(double channel) const
    {
        const double x = std::clamp(channel, 0.0, 255.0) * (steps / 255.0);
        const int i = std::min(int(x), steps - 1);
        const double lower = m_values[std::size_t(i)];
        return lower + (m_values[std::size_t(i) + 1] - lower) * (x - i);
    }

private:
    static constexpr int steps = 1024;
    std::array<double, steps + 1> m_values{};
};

constexpr double tableTolerance = 1e-5;

} // namespace

Blocks Blocks::of(std::vector<Rgb> colours)
{
    Blocks blocks;
    blocks.luminances.reserve(colours.size());
    for (const Rgb& colour : colours)
        blocks.luminances.push_back(relativeLuminance(colour));
    if (!colours.empty()) {
        const auto [darkest, lightest] =
            std::minmax_element(blocks.luminances.begin(), blocks.luminances.end());
        blocks.darkest = *darkest;
        blocks.lightest = *lightest;
    }
    blocks.colours = std::move(colours);
    return blocks;
}

int blockSideFor(int pictureHeight)
{
    if (pictureHeight >= smallestMeasuredHeight)
        return blockSize;
    const long side = std::lround(double(blockSize) * pictureHeight / smallestMeasuredHeight);
    return int(std::max(side, 1L));
}

std::vector<Blocks> measureBlocks(const QImage& picture, const std::vector<QRectF>& frames,
                                  int side)
{
    side = std::clamp(side, 1, 256);
    std::vector<Blocks> measured(frames.size());
    if (picture.isNull())
        return measured;
    const QImage rgb = asRgb32(picture);
    const int width = rgb.width();
    const int height = rgb.height();
    const int columns = width / side;
    const int rows = height / side;

    // Frames overlap (the title slide's title lies over the content slide's body), so each
    // block is summed once for all of them.
    std::vector<BlockRange> ranges;
    std::vector<char> wanted(std::size_t(columns) * std::size_t(rows), 0);
    for (const QRectF& frame : frames) {
        const BlockRange range = blocksInside(frame, width, height, side);
        ranges.push_back(range);
        if (range.empty())
            continue;
        for (int row = range.firstRow; row <= range.lastRow; ++row)
            std::fill_n(wanted.begin() + std::ptrdiff_t(row) * columns + range.firstColumn,
                        range.lastColumn - range.firstColumn + 1, 1);
    }

    struct Sums
    {
        std::uint32_t red = 0, green = 0, blue = 0;
    };
    std::vector<Sums> sums(wanted.size());
    for (int row = 0; row < rows; ++row) {
        const char* wantedRow = wanted.data() + std::ptrdiff_t(row) * columns;
        Sums* sumsRow = sums.data() + std::ptrdiff_t(row) * columns;
        for (int y = row * side; y < (row + 1) * side; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int column = 0; column < columns; ++column) {
                if (!wantedRow[column])
                    continue;
                // Red and blue, then green (and alpha), side by side in 16-bit lanes: a row
                // of at most 256 pixels sums to at most 256 x 255, so no lane overflows into
                // the next.
                const QRgb* pixel = line + column * side;
                std::uint32_t redBlue = 0, greenAlpha = 0;
                for (int i = 0; i < side; ++i) {
                    redBlue += pixel[i] & 0x00FF00FFu;
                    greenAlpha += (pixel[i] >> 8) & 0x00FF00FFu;
                }
                sumsRow[column].red += redBlue >> 16;
                sumsRow[column].green += greenAlpha & 0xFFFFu;
                sumsRow[column].blue += redBlue & 0xFFFFu;
            }
        }
    }

    const double n = double(side) * side;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const BlockRange& range = ranges[f];
        std::vector<Rgb> colours;
        if (range.empty()) {
            if (const std::optional<Rgb> mean = meanOfPixelsInside(rgb, frames[f]))
                colours.push_back(*mean);
        }
        for (int row = range.firstRow; row <= range.lastRow; ++row) {
            for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
                const Sums& s = sums[std::size_t(row) * std::size_t(columns) + std::size_t(column)];
                colours.push_back({s.red / n, s.green / n, s.blue / n});
            }
        }
        measured[f] = Blocks::of(std::move(colours));
    }
    return measured;
}

double worstContrast(QRgb text, const Blocks& blocks)
{
    const double textLuminance = relativeLuminance(text);
    // Text darker or lighter than every block stands out least from the darkest or the
    // lightest; only text in between needs every block looked at.
    if (blocks.luminances.empty())
        return 21.0;
    if (textLuminance <= blocks.darkest)
        return contrastRatio(textLuminance, blocks.darkest);
    if (textLuminance >= blocks.lightest)
        return contrastRatio(textLuminance, blocks.lightest);
    double worst = 21.0;
    for (const double luminance : blocks.luminances)
        worst = std::min(worst, contrastRatio(textLuminance, luminance));
    return worst;
}

bool readableOver(QRgb text, const Blocks& blocks)
{
    return worstContrast(text, blocks) >= minimumTextContrast;
}

Blocks throughPanel(QRgb panel, double opacity, const Blocks& blocks)
{
    const Rgb panelColour = toRgb(panel);
    std::vector<Rgb> seen;
    seen.reserve(blocks.colours.size());
    for (const Rgb& block : blocks.colours)
        seen.push_back(composite(panelColour, opacity, block));
    return Blocks::of(std::move(seen));
}

std::optional<double> leastPanelOpacity(QRgb text, QRgb panel, const Blocks& blocks)
{
    const double textLuminance = relativeLuminance(text);
    const Rgb panelColour = toRgb(panel);
    static const LinearTable linear;
    // Luminances at or beyond these reach 4.5:1 with the text.
    const double darkEnough = (textLuminance + 0.05) / minimumTextContrast - 0.05;
    const double lightEnough = (textLuminance + 0.05) * minimumTextContrast - 0.05;
    const auto passes = [&](const Rgb& block, int steps) {
        const Rgb seen = composite(panelColour, steps / 255.0, block);
        const double near =
            0.2126 * linear(seen.red) + 0.7152 * linear(seen.green) + 0.0722 * linear(seen.blue);
        if (near >= lightEnough + tableTolerance || near <= darkEnough - tableTolerance)
            return true;
        if (near < lightEnough - tableTolerance && near > darkEnough + tableTolerance)
            return false;
        return contrastRatio(textLuminance, relativeLuminance(seen)) >= minimumTextContrast;
    };
    if (!blocks.colours.empty() && !passes(blocks.colours.front(), 255))
        return std::nullopt; // the opaque panel is all there is to see
    // A block's luminance through the panel is convex in the opacity, so a block that
    // fails bare passes from some least opacity up to the opaque panel. A block that passes
    // bare could only dip below the ratio on the way if the panel were on the text's side
    // of it in some channel by enough to outweigh the others, which the text colour's
    // opposite is not. So the panel needs the largest of the blocks' least opacities: most
    // blocks pass at the largest found so far and need one look, and only a block that
    // does not is bisected.
    int needed = 0;
    for (std::size_t i = 0; i < blocks.colours.size(); ++i) {
        const Rgb& block = blocks.colours[i];
        const bool passesBare =
            contrastRatio(textLuminance, blocks.luminances[i]) >= minimumTextContrast;
        if (needed == 0 ? passesBare : passes(block, needed))
            continue;
        int failing = needed, passing = 255;
        while (passing - failing > 1) {
            const int middle = (failing + passing) / 2;
            (passes(block, middle) ? passing : failing) = middle;
        }
        needed = passing;
    }
    return needed / 255.0;
}

} // namespace vellomark::theme
