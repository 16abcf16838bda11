#include "theme/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vellomark::theme {

namespace {

// The cell's place is drawn from its number by a fixed integer mix (splitmix64's
// finaliser): no generator state, so samples never depend on the order cells are visited.
std::uint64_t mix(std::uint64_t value)
{
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

// Wu's histogram, here with 16 levels per channel rather than his 32: a few thousand samples
// leave a finer one mostly empty, k-means in OKLab then settles each colour finer than any
// level, and the cumulative moments stay small enough to be quick to clear. Index 0 of each
// axis stays empty so that a box's low side needs no special case.
constexpr int levelShift = 4;
constexpr int side = (256 >> levelShift) + 1;

int cell(int r, int g, int b)
{
    return (r * side + g) * side + b;
}

enum class Axis
{
    Red,
    Green,
    Blue
};

// A box of the histogram: levels (r0, r1] x (g0, g1] x (b0, b1].
struct Box
{
    int r0 = 0, r1 = 0, g0 = 0, g1 = 0, b0 = 0, b1 = 0;
    int volume() const { return (r1 - r0) * (g1 - g0) * (b1 - b0); }
};

struct Moments
{
    std::vector<std::int64_t> weight, red, green, blue;
    std::vector<double> squares;

    Moments()
        : weight(side * side * side)
        , red(weight.size())
        , green(weight.size())
        , blue(weight.size())
        , squares(weight.size())
    {}
};

template <typename T> T volume(const Box& box, const std::vector<T>& m)
{
    return m[cell(box.r1, box.g1, box.b1)] - m[cell(box.r1, box.g1, box.b0)] -
           m[cell(box.r1, box.g0, box.b1)] + m[cell(box.r1, box.g0, box.b0)] -
           m[cell(box.r0, box.g1, box.b1)] + m[cell(box.r0, box.g1, box.b0)] +
           m[cell(box.r0, box.g0, box.b1)] - m[cell(box.r0, box.g0, box.b0)];
}

// With top(), the moment of the part of a box up to a level along an axis: bottom() is the
// term that does not depend on the level.
template <typename T> T bottom(const Box& box, Axis axis, const std::vector<T>& m)
{
    switch (axis) {
    case Axis::Red:
        return -m[cell(box.r0, box.g1, box.b1)] + m[cell(box.r0, box.g1, box.b0)] +
               m[cell(box.r0, box.g0, box.b1)] - m[cell(box.r0, box.g0, box.b0)];
    case Axis::Green:
        return -m[cell(box.r1, box.g0, box.b1)] + m[cell(box.r1, box.g0, box.b0)] +
               m[cell(box.r0, box.g0, box.b1)] - m[cell(box.r0, box.g0, box.b0)];
    case Axis::Blue:
        break;
    }
    return -m[cell(box.r1, box.g1, box.b0)] + m[cell(box.r1, box.g0, box.b0)] +
           m[cell(box.r0, box.g1, box.b0)] - m[cell(box.r0, box.g0, box.b0)];
}

template <typename T> T top(const Box& box, Axis axis, int position, const std::vector<T>& m)
{
    switch (axis) {
    case Axis::Red:
        return m[cell(position, box.g1, box.b1)] - m[cell(position, box.g1, box.b0)] -
               m[cell(position, box.g0, box.b1)] + m[cell(position, box.g0, box.b0)];
    case Axis::Green:
        return m[cell(box.r1, position, box.b1)] - m[cell(box.r1, position, box.b0)] -
               m[cell(box.r0, position, box.b1)] + m[cell(box.r0, position, box.b0)];
    case Axis::Blue:
        break;
    }
    return m[cell(box.r1, box.g1, position)] - m[cell(box.r1, box.g0, position)] -
           m[cell(box.r0, box.g1, position)] + m[cell(box.r0, box.g0, position)];
}

Moments histogram(const std::vector<QRgb>& samples)
{
    Moments moments;
    for (const QRgb sample : samples) {
        const int r = qRed(sample), g = qGreen(sample), b = qBlue(sample);
        const int at = cell((r >> levelShift) + 1, (g >> levelShift) + 1, (b >> levelShift) + 1);
        moments.weight[at] += 1;
        moments.red[at] += r;
        moments.green[at] += g;
        moments.blue[at] += b;
        moments.squares[at] += double(r * r + g * g + b * b);
    }
    // Turn counts into moments cumulated from the origin, so any box's sums take eight
    // look-ups.
    for (int r = 1; r < side; ++r) {
        std::array<std::int64_t, side> areaW{}, areaR{}, areaG{}, areaB{};
        std::array<double, side> areaS{};
        for (int g = 1; g < side; ++g) {
            std::int64_t lineW = 0, lineR = 0, lineG = 0, lineB = 0;
            double lineS = 0;
            for (int b = 1; b < side; ++b) {
                const int at = cell(r, g, b);
                lineW += moments.weight[at];
                lineR += moments.red[at];
                lineG += moments.green[at];
                lineB += moments.blue[at];
                lineS += moments.squares[at];
                areaW[b] += lineW;
                areaR[b] += lineR;
                areaG[b] += lineG;
                areaB[b] += lineB;
                areaS[b] += lineS;
                const int below = cell(r - 1, g, b);
                moments.weight[at] = moments.weight[below] + areaW[b];
                moments.red[at] = moments.red[below] + areaR[b];
                moments.green[at] = moments.green[below] + areaG[b];
                moments.blue[at] = moments.blue[below] + areaB[b];
                moments.squares[at] = moments.squares[below] + areaS[b];
            }
        }
    }
    return moments;
}

double variance(const Box& box, const Moments& m)
{
    const double r = double(volume(box, m.red));
    const double g = double(volume(box, m.green));
    const double b = double(volume(box, m.blue));
    const double w = double(volume(box, m.weight));
    return volume(box, m.squares) - (r * r + g * g + b * b) / w;
}

struct CutChoice
{
    double score = 0;
    int position = -1;
};

// The cut along the axis that leaves the two halves' squared means largest, which is the
// cut that removes the most variance.
CutChoice bestCut(const Box& box, Axis axis, int first, int last, const Moments& m)
{
    const double wholeR = double(volume(box, m.red)), wholeG = double(volume(box, m.green)),
                 wholeB = double(volume(box, m.blue)), wholeW = double(volume(box, m.weight));
    const double baseR = double(bottom(box, axis, m.red)),
                 baseG = double(bottom(box, axis, m.green)),
                 baseB = double(bottom(box, axis, m.blue)),
                 baseW = double(bottom(box, axis, m.weight));
    CutChoice best;
    for (int position = first; position < last; ++position) {
        const double halfR = baseR + double(top(box, axis, position, m.red));
        const double halfG = baseG + double(top(box, axis, position, m.green));
        const double halfB = baseB + double(top(box, axis, position, m.blue));
        const double halfW = baseW + double(top(box, axis, position, m.weight));
        if (halfW == 0)
            continue;
        const double otherW = wholeW - halfW;
        if (otherW == 0)
            continue;
        const double otherR = wholeR - halfR, otherG = wholeG - halfG, otherB = wholeB - halfB;
        const double score = (halfR * halfR + halfG * halfG + halfB * halfB) / halfW +
                             (otherR * otherR + otherG * otherG + otherB * otherB) / otherW;
        if (score > best.score) {
            best.score = score;
            best.position = position;
        }
    }
    return best;
}

bool cut(Box& box, Box& split, const Moments& m)
{
    const CutChoice red = bestCut(box, Axis::Red, box.r0 + 1, box.r1, m);
    const CutChoice green = bestCut(box, Axis::Green, box.g0 + 1, box.g1, m);
    const CutChoice blue = bestCut(box, Axis::Blue, box.b0 + 1, box.b1, m);
    Axis axis = Axis::Blue;
    int position = blue.position;
    if (red.score >= green.score && red.score >= blue.score) {
        axis = Axis::Red;
        position = red.position;
    } else if (green.score >= red.score && green.score >= blue.score) {
        axis = Axis::Green;
        position = green.position;
    }
    if (position < 0)
        return false;
    split = box;
    switch (axis) {
    case Axis::Red:
        split.r0 = box.r1 = position;
        break;
    case Axis::Green:
        split.g0 = box.g1 = position;
        break;
    case Axis::Blue:
        split.b0 = box.b1 = position;
        break;
    }
    return true;
}

void sortByShare(std::vector<PaletteColour>& colours)
{
    std::sort(colours.begin(), colours.end(), [](const PaletteColour& a, const PaletteColour& b) {
        if (a.share != b.share)
            return a.share > b.share;
        return a.colour < b.colour;
    });
}

} // namespace

std::vector<QRgb> samplePixels(const QImage& picture, int count)
{
    std::vector<QRgb> samples;
    if (picture.isNull() || count <= 0)
        return samples;
    const QImage rgb = asRgb32(picture);
    const int width = rgb.width();
    const int height = rgb.height();
    const int columns =
        std::clamp(int(std::lround(std::sqrt(double(count) * width / height))), 1, width);
    const int rows = std::clamp(count / columns, 1, height);
    samples.reserve(std::size_t(columns) * std::size_t(rows));
    for (int row = 0; row < rows; ++row) {
        const int top = int(std::int64_t(row) * height / rows);
        const int bottomEdge = int(std::int64_t(row + 1) * height / rows);
        const auto* line = static_cast<const uchar*>(nullptr);
        for (int column = 0; column < columns; ++column) {
            const int left = int(std::int64_t(column) * width / columns);
            const int right = int(std::int64_t(column + 1) * width / columns);
            const std::uint64_t draw =
                mix(std::uint64_t(row) * std::uint64_t(columns) + std::uint64_t(column));
            const int x = left + int((draw & 0xFFFFFFFFu) % std::uint64_t(right - left));
            const int y = top + int((draw >> 32) % std::uint64_t(bottomEdge - top));
            line = rgb.constScanLine(y);
            samples.push_back(reinterpret_cast<const QRgb*>(line)[x] | 0xFF000000u);
        }
    }
    return samples;
}

std::vector<PaletteColour> wuQuantise(const std::vector<QRgb>& samples, int maxColours)
{
    std::vector<PaletteColour> colours;
    if (samples.empty() || maxColours <= 0)
        return colours;
    const Moments moments = histogram(samples);
    std::vector<Box> boxes(static_cast<std::size_t>(maxColours));
    std::vector<double> variances(static_cast<std::size_t>(maxColours), 0.0);
    boxes[0] = {0, side - 1, 0, side - 1, 0, side - 1};
    int made = 1;
    int next = 0;
    while (made < maxColours) {
        Box& box = boxes[std::size_t(next)];
        if (cut(box, boxes[std::size_t(made)], moments)) {
            variances[std::size_t(next)] = box.volume() > 1 ? variance(box, moments) : 0.0;
            variances[std::size_t(made)] = boxes[std::size_t(made)].volume() > 1
                                               ? variance(boxes[std::size_t(made)], moments)
                                               : 0.0;
            ++made;
        } else {
            variances[std::size_t(next)] = 0.0; // a box that cannot be cut is done
        }
        next = 0;
        double largest = variances[0];
        for (int i = 1; i < made; ++i) {
            if (variances[std::size_t(i)] > largest) {
                largest = variances[std::size_t(i)];
                next = i;
            }
        }
        if (largest <= 0.0)
            break;
    }
    const double total = double(samples.size());
    for (int i = 0; i < made; ++i) {
        const Box& box = boxes[std::size_t(i)];
        const std::int64_t weight = volume(box, moments.weight);
        if (weight == 0)
            continue;
        const double w = double(weight);
        const Rgb mean{double(volume(box, moments.red)) / w, double(volume(box, moments.green)) / w,
                       double(volume(box, moments.blue)) / w};
        const QRgb colour = toQRgb(mean);
        colours.push_back({colour, toOklab(mean), w / total});
    }
    sortByShare(colours);
    return colours;
}

std::vector<PaletteColour> refineInOklab(const std::vector<QRgb>& samples,
                                         const std::vector<PaletteColour>& start, int maxRounds)
{
    if (samples.empty() || start.empty())
        return {};
    // Each distinct colour once, weighted by how often it was sampled: a calm picture has
    // far fewer colours than samples. Sorted, so the order never depends on the picture's
    // layout beyond its colours.
    std::vector<QRgb> sorted = samples;
    for (QRgb& colour : sorted)
        colour |= 0xFF000000u;
    std::sort(sorted.begin(), sorted.end());
    std::vector<QRgb> distinct;
    std::vector<double> weight;
    for (const QRgb colour : sorted) {
        if (distinct.empty() || distinct.back() != colour) {
            distinct.push_back(colour);
            weight.push_back(1);
        } else {
            weight.back() += 1;
        }
    }

    // Points and centres as columns of L, a and b, so the distances to all centres are
    // worked out side by side.
    const std::size_t n = distinct.size();
    std::vector<double> pointL(n), pointA(n), pointB(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Oklab lab = toOklab(distinct[i]);
        pointL[i] = lab.L;
        pointA[i] = lab.a;
        pointB[i] = lab.b;
    }
    const std::size_t k = start.size();
    std::vector<double> centreL(k), centreA(k), centreB(k);
    for (std::size_t c = 0; c < k; ++c) {
        centreL[c] = start[c].lab.L;
        centreA[c] = start[c].lab.a;
        centreB[c] = start[c].lab.b;
    }
    std::vector<std::size_t> nearest(n, k);
    std::vector<double> counts(k, 0.0);
    for (int round = 0; round < maxRounds; ++round) {
        bool changed = false;
        for (std::size_t i = 0; i < n; ++i) {
            // The first of equally near centres, so ties go the same way on every run.
            std::size_t best = 0;
            double bestDistance = std::numeric_limits<double>::infinity();
            for (std::size_t c = 0; c < k; ++c) {
                const double dL = pointL[i] - centreL[c], da = pointA[i] - centreA[c],
                             db = pointB[i] - centreB[c];
                const double distance = dL * dL + da * da + db * db;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = c;
                }
            }
            if (nearest[i] != best) {
                nearest[i] = best;
                changed = true;
            }
        }
        if (!changed)
            break;
        std::vector<double> sumL(k, 0.0), sumA(k, 0.0), sumB(k, 0.0);
        std::fill(counts.begin(), counts.end(), 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t c = nearest[i];
            sumL[c] += weight[i] * pointL[i];
            sumA[c] += weight[i] * pointA[i];
            sumB[c] += weight[i] * pointB[i];
            counts[c] += weight[i];
        }
        for (std::size_t c = 0; c < k; ++c) {
            if (counts[c] == 0)
                continue; // keeps its place; it may win samples back next round
            centreL[c] = sumL[c] / counts[c];
            centreA[c] = sumA[c] / counts[c];
            centreB[c] = sumB[c] / counts[c];
        }
    }
    std::fill(counts.begin(), counts.end(), 0.0);
    for (std::size_t i = 0; i < n; ++i)
        counts[nearest[i]] += weight[i];
    std::vector<PaletteColour> colours;
    const double total = double(samples.size());
    for (std::size_t c = 0; c < k; ++c) {
        if (counts[c] == 0)
            continue;
        const Oklab centre{centreL[c], centreA[c], centreB[c]};
        colours.push_back({toQRgbInGamut(centre), centre, counts[c] / total});
    }
    sortByShare(colours);
    return colours;
}

std::vector<PaletteColour> extractPalette(const QImage& picture, int maxColours)
{
    const std::vector<QRgb> samples = samplePixels(picture);
    return refineInOklab(samples, wuQuantise(samples, maxColours));
}

Rgb meanColour(const std::vector<QRgb>& samples)
{
    if (samples.empty())
        return {};
    std::int64_t r = 0, g = 0, b = 0;
    for (const QRgb sample : samples) {
        r += qRed(sample);
        g += qGreen(sample);
        b += qBlue(sample);
    }
    const double n = double(samples.size());
    return {double(r) / n, double(g) / n, double(b) / n};
}

} // namespace vellomark::theme
