#include "template/BitmapWriter.h"

#include <QIODevice>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace vellomark {

namespace {

void putU16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = std::uint8_t(value);
    at[1] = std::uint8_t(value >> 8);
}

void putU32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(value >> (8 * i));
}

// Writes all the bytes, going on after a short write: the next write then fails with the
// cause (a full disk, a file size limit) in the device's errorString().
bool writeFully(QIODevice& device, const std::uint8_t* data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const qint64 written =
            device.write(reinterpret_cast<const char*>(data) + done, size - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelsPerMetre = 3780; // 96 dots per inch

} // namespace

bool writeBitmap(QIODevice& device, const QImage& picture)
{
    if (picture.isNull())
        return false;
    const QImage rgb =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(QImage::Format_RGB32);
    const auto width = std::uint32_t(rgb.width());
    const auto height = std::uint32_t(rgb.height());
    const std::uint32_t stride = (width * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = stride * height;

    std::array<std::uint8_t, kFileHeaderSize + kInfoHeaderSize> header{};
    header[0] = 'B';
    header[1] = 'M';
    putU32(&header[2], kFileHeaderSize + kInfoHeaderSize + pixelBytes);
    putU32(&header[10], kFileHeaderSize + kInfoHeaderSize);
    std::uint8_t* info = &header[kFileHeaderSize];
    putU32(info, kInfoHeaderSize);
    putU32(info + 4, width);
    putU32(info + 8, height); // positive: bottom-up rows
    putU16(info + 12, 1);     // planes
    putU16(info + 14, 24);    // bits a pixel
    putU32(info + 16, 0);     // no compression
    putU32(info + 20, pixelBytes);
    putU32(info + 24, kPixelsPerMetre);
    putU32(info + 28, kPixelsPerMetre);
    if (!writeFully(device, header.data(), qint64(header.size())))
        return false;

    // Rows go out in blocks of about 256 KB, bottom row first.
    const std::uint32_t rowsPerBlock = std::max<std::uint32_t>(1, (256u * 1024) / stride);
    std::vector<std::uint8_t> block(std::size_t(stride) * rowsPerBlock);
    for (std::uint32_t done = 0; done < height;) {
        const std::uint32_t rows = std::min(rowsPerBlock, height - done);
        for (std::uint32_t r = 0; r < rows; ++r) {
            const auto* source =
                reinterpret_cast<const QRgb*>(rgb.constScanLine(int(height - 1 - (done + r))));
            std::uint8_t* out = block.data() + std::size_t(r) * stride;
            for (std::uint32_t x = 0; x < width; ++x) {
                out[3 * x] = std::uint8_t(qBlue(source[x]));
                out[3 * x + 1] = std::uint8_t(qGreen(source[x]));
                out[3 * x + 2] = std::uint8_t(qRed(source[x]));
            }
            std::fill(out + 3 * width, out + stride, std::uint8_t(0));
        }
        if (!writeFully(device, block.data(), qint64(rows) * stride))
            return false;
        done += rows;
    }
    return true;
}

} // namespace vellomark
