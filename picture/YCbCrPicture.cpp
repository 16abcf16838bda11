#include "picture/YCbCrPicture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vellomark::picture {

namespace {

constexpr int kShift = 16;

// BT.601's luma weights of red and blue.
constexpr double kKr = 0.299;
constexpr double kKb = 0.114;

// What each chroma sample adds to a channel, looked up rather than multiplied: whole steps
// for red and blue, which take one term each, so that adding the luma rounds exactly, and
// 1/65536ths for green's two, rounded once added.
struct Terms
{
    Terms()
    {
        const double kg = 1 - kKr - kKb;
        for (int v = 0; v < 256; ++v) {
            const double chroma = v - 128;
            crToRed[v] = int(std::lround(2 * (1 - kKr) * chroma));
            cbToGreen[v] = int(std::lround(-2 * kKb * (1 - kKb) / kg * chroma * (1 << kShift)));
            crToGreen[v] = int(std::lround(-2 * kKr * (1 - kKr) / kg * chroma * (1 << kShift)));
            cbToBlue[v] = int(std::lround(2 * (1 - kKb) * chroma));
        }
        for (int i = 0; i < int(saturated.size()); ++i)
            saturated[std::size_t(i)] = uchar(std::clamp(i - kBelow, 0, 255));
    }

    // A channel's value, from luma plus a chroma term, held to 0-255.
    uchar channel(int value) const { return saturated[std::size_t(value + kBelow)]; }

    // The terms reach a little beyond 128 * 1.772 either way.
    static constexpr int kBelow = 384;

    std::array<int, 256> crToRed{};
    std::array<int, 256> cbToGreen{};
    std::array<int, 256> crToGreen{};
    std::array<int, 256> cbToBlue{};
    std::array<uchar, 1024> saturated{};
};

} // namespace

QImage rgbFromYCbCr420(const YCbCr420Planes& planes, QRect area)
{
    static const Terms terms;
    QImage picture(area.size(), QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    const int end = area.x() + area.width();
    for (int row = 0; row < area.height(); ++row) {
        const int y = area.y() + row;
        const uchar* lumaRow = planes.y + qsizetype(y) * planes.yStride;
        const uchar* cbRow = planes.cb + qsizetype(y / 2) * planes.cbStride;
        const uchar* crRow = planes.cr + qsizetype(y / 2) * planes.crStride;
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(row));
        for (int x = area.x(); x < end;) {
            // The chroma of a pair of pixels, then both of them.
            const int pair = x / 2;
            const int red = terms.crToRed[crRow[pair]];
            const int green = (terms.cbToGreen[cbRow[pair]] + terms.crToGreen[crRow[pair]] +
                               (1 << (kShift - 1))) >>
                              kShift;
            const int blue = terms.cbToBlue[cbRow[pair]];
            for (const int stop = std::min(end, 2 * pair + 2); x < stop; ++x) {
                const int luma = lumaRow[x];
                *out++ = qRgb(terms.channel(luma + red), terms.channel(luma + green),
                              terms.channel(luma + blue));
            }
        }
    }
    return picture;
}

} // namespace vellomark::picture
