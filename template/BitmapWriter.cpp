#include "template/BitmapWriter.h"

#include "core/BitmapLayout.h"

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
    const auto stride = std::uint32_t(bitmap::rowBytes(width, 24));
    const std::uint32_t pixelBytes = stride * height;

    using namespace bitmap;
    constexpr std::uint32_t headerSize = kFileHeaderSize + kInfoHeaderSize;
    std::array<std::uint8_t, headerSize> header{};
    header[0] = 'B';
    header[1] = 'M';
    putU32(&header[kFileSizeAt], headerSize + pixelBytes);
    putU32(&header[kPixelOffsetAt], headerSize);
    putU32(&header[kInfoSizeAt], kInfoHeaderSize);
    putU32(&header[kWidthAt], width);
    putU32(&header[kHeightAt], height); // positive: bottom-up rows
    putU16(&header[kPlanesAt], 1);
    putU16(&header[kBitsAt], 24);
    putU32(&header[kCompressionAt], kUncompressed);
    putU32(&header[kImageSizeAt], pixelBytes);
    putU32(&header[kXPixelsPerMetreAt], kScreenPixelsPerMetre);
    putU32(&header[kYPixelsPerMetreAt], kScreenPixelsPerMetre);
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
