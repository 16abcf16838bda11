#include "template/builtin/PngEncoder.h"

#include "core/LargeMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vellomark::builtin {

namespace {

enum class PngColour : std::uint8_t
{
    Grey = 0,
    Rgb = 2,
    Rgba = 6
};

int channels(PngColour colour)
{
    switch (colour) {
    case PngColour::Grey:
        return 1;
    case PngColour::Rgb:
        return 3;
    case PngColour::Rgba:
        return 4;
    }
    return 3;
}

constexpr std::uint8_t upFilter = 2;

// Brings the picture to a form whose rows the filter reads directly: 32-bit pixels, or
// one byte a pixel for greyscale.
QImage pixelsFor(const QImage& picture, PngColour& colour)
{
    if (picture.format() == QImage::Format_Grayscale8) {
        colour = PngColour::Grey;
        return picture;
    }
    if (hasTranslucentPixel(picture)) {
        colour = PngColour::Rgba;
        return picture.convertToFormat(QImage::Format_ARGB32);
    }
    QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    colour = rgb.allGray() ? PngColour::Grey : PngColour::Rgb;
    return rgb;
}

// Each row becomes its "Up" filter byte followed by the differences to the row above
// (the first row's to a row of zeros). On the backgrounds, which change slowly from row
// to row, deflate then finds longer runs, so it is both faster and smaller than "Sub".
void filterRows(const QImage& pixels, PngColour colour, std::uint8_t* out)
{
    const int width = pixels.width();
    const std::vector<std::uint8_t> zeros(std::size_t(pixels.bytesPerLine()), 0);
    const std::uint8_t* above = zeros.data();
    for (int y = 0; y < pixels.height(); ++y) {
        *out++ = upFilter;
        const std::uint8_t* in = pixels.constScanLine(y);
        if (pixels.format() == QImage::Format_Grayscale8) {
            for (int x = 0; x < width; ++x)
                *out++ = std::uint8_t(in[x] - above[x]);
        } else {
            const auto* row = reinterpret_cast<const QRgb*>(in);
            const auto* rowAbove = reinterpret_cast<const QRgb*>(above);
            for (int x = 0; x < width; ++x) {
                const QRgb p = row[x];
                const QRgb q = rowAbove[x];
                if (colour == PngColour::Grey) {
                    *out++ = std::uint8_t(qBlue(p) - qBlue(q));
                } else {
                    *out++ = std::uint8_t(qRed(p) - qRed(q));
                    *out++ = std::uint8_t(qGreen(p) - qGreen(q));
                    *out++ = std::uint8_t(qBlue(p) - qBlue(q));
                    if (colour == PngColour::Rgba)
                        *out++ = std::uint8_t(qAlpha(p) - qAlpha(q));
                }
            }
        }
        above = in;
    }
}

void appendBigEndian(QByteArray& out, std::uint32_t value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

// The CRC covers a chunk's type and data, which sit before where it goes.
void appendChunkCrc(QByteArray& out, qsizetype typeAt)
{
    appendBigEndian(out,
                    libdeflate_crc32(0, out.constData() + typeAt, size_t(out.size() - typeAt)));
}

void appendChunk(QByteArray& out, const char type[4], const QByteArray& data)
{
    appendBigEndian(out, std::uint32_t(data.size()));
    const qsizetype typeAt = out.size();
    out.append(type, 4);
    out.append(data);
    appendChunkCrc(out, typeAt);
}

struct FreeCompressor
{
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// One IDAT chunk holding the whole zlib stream. The stream goes into memory of which only
// the pages written are taken (it may in the worst case be larger than the rows, and is
// usually a tenth of them), then into the PNG, once the filtered rows have been given
// back for it to reuse.
void appendImageData(QByteArray& out, const QImage& pixels, PngColour colour, int level)
{
    const std::size_t rowBytes = 1 + std::size_t(pixels.width()) * std::size_t(channels(colour));
    const std::size_t size = rowBytes * std::size_t(pixels.height());
    LargeBuffer filtered = allocateLargeBuffer(size);
    filterRows(pixels, colour, filtered.get());

    std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor(
        libdeflate_alloc_compressor(std::clamp(level, 0, 12)));
    if (!compressor)
        throw std::runtime_error("Out of memory while compressing the picture.");
    const MappedBuffer stream(libdeflate_zlib_compress_bound(compressor.get(), size));
    const size_t written = libdeflate_zlib_compress(compressor.get(), filtered.get(), size,
                                                    stream.data(), stream.size());
    // PNG chunks are limited to 2^31 - 1 bytes.
    if (written == 0 || written > 0x7FFFFFFFu)
        throw std::runtime_error("The picture is too large for a PNG file.");
    filtered.reset();
    compressor.reset();

    appendBigEndian(out, std::uint32_t(written));
    const qsizetype typeAt = out.size();
    out.reserve(typeAt + 4 + qsizetype(written) + 4 + 12); // and the IEND chunk
    out.append("IDAT", 4);
    out.append(reinterpret_cast<const char*>(stream.data()), qsizetype(written));
    appendChunkCrc(out, typeAt);
}

QByteArray headerChunkData(const QImage& pixels, PngColour colour)
{
    QByteArray ihdr;
    appendBigEndian(ihdr, std::uint32_t(pixels.width()));
    appendBigEndian(ihdr, std::uint32_t(pixels.height()));
    ihdr.append(char(8)); // bits a channel
    ihdr.append(char(colour));
    ihdr.append(char(0)); // deflate
    ihdr.append(char(0)); // adaptive filtering
    ihdr.append(char(0)); // not interlaced
    return ihdr;
}

} // namespace

bool hasTranslucentPixel(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return false;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) != 255)
                return true;
        }
    }
    return false;
}

QByteArray encodePng(const QImage& picture, int compressionLevel)
{
    if (picture.isNull())
        throw std::invalid_argument("There is no picture to encode.");

    PngColour colour = PngColour::Rgb;
    const QImage pixels = pixelsFor(picture, colour);

    static constexpr char signature[] = "\x89PNG\r\n\x1a\n";
    QByteArray png;
    png.append(signature, 8);
    appendChunk(png, "IHDR", headerChunkData(pixels, colour));
    appendImageData(png, pixels, colour, compressionLevel);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

} // namespace vellomark::builtin
