#include "app/CursorFile.h"

#include "core/Failure.h"
#include "core/RegularFile.h"

#include <QDir>
#include <QFile>
#include <cstdint>

namespace vellomark {

namespace {

constexpr int kLargestSide = 256;
constexpr std::uint32_t kDirectoryHeaderSize = 6;
constexpr std::uint32_t kDirectoryEntrySize = 16;
constexpr std::uint32_t kInfoHeaderSize = 40;

[[noreturn]] void invalid(const QString& why)
{
    throw Failure(QStringLiteral("Not a valid cursor file: %1").arg(why));
}

// Little-endian reads from a span whose bounds have been checked by the caller.
class Reader
{
public:
    Reader(const uchar* data, std::uint32_t size)
        : m_data(data)
        , m_size(size)
    {}

    std::uint32_t size() const { return m_size; }
    bool has(std::uint64_t offset, std::uint64_t length) const
    {
        return offset <= m_size && length <= m_size - offset;
    }
    std::uint8_t u8(std::uint32_t at) const { return m_data[at]; }
    std::uint16_t u16(std::uint32_t at) const
    {
        return std::uint16_t(m_data[at] | (m_data[at + 1] << 8));
    }
    std::uint32_t u32(std::uint32_t at) const
    {
        return std::uint32_t(m_data[at]) | (std::uint32_t(m_data[at + 1]) << 8) |
               (std::uint32_t(m_data[at + 2]) << 16) | (std::uint32_t(m_data[at + 3]) << 24);
    }
    std::int32_t i32(std::uint32_t at) const { return std::int32_t(u32(at)); }
    const uchar* at(std::uint32_t offset) const { return m_data + offset; }

private:
    const uchar* m_data;
    std::uint32_t m_size;
};

bool bitAt(const uchar* row, int x)
{
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

QImage decodePng(const Reader& image)
{
    // Check the size in the header before anything is decoded or allocated.
    if (!image.has(0, 24))
        invalid(QStringLiteral("the PNG image is truncated"));
    auto be32 = [&](std::uint32_t at) {
        return (std::uint32_t(image.u8(at)) << 24) | (std::uint32_t(image.u8(at + 1)) << 16) |
               (std::uint32_t(image.u8(at + 2)) << 8) | std::uint32_t(image.u8(at + 3));
    };
    const std::uint32_t width = be32(16);
    const std::uint32_t height = be32(20);
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide)
        invalid(QStringLiteral("the image is %1 x %2 pixels").arg(width).arg(height));
    QImage decoded;
    const QByteArray png = QByteArray::fromRawData(reinterpret_cast<const char*>(image.at(0)),
                                                   qsizetype(image.size()));
    if (!decoded.loadFromData(png, "PNG"))
        invalid(QStringLiteral("the PNG image cannot be decoded"));
    return decoded.convertToFormat(QImage::Format_ARGB32);
}

QImage decodeDib(const Reader& image)
{
    if (!image.has(0, kInfoHeaderSize))
        invalid(QStringLiteral("the bitmap header is truncated"));
    const std::uint32_t headerSize = image.u32(0);
    const std::int32_t width = image.i32(4);
    const std::int32_t doubleHeight = image.i32(8);
    const std::uint16_t planes = image.u16(12);
    const std::uint16_t bitCount = image.u16(14);
    const std::uint32_t compression = image.u32(16);
    const std::uint32_t colorsUsed = image.u32(32);

    if (headerSize < kInfoHeaderSize || !image.has(0, headerSize))
        invalid(QStringLiteral("the bitmap header size %1 is wrong").arg(headerSize));
    if (width < 1 || width > kLargestSide || doubleHeight < 2 || doubleHeight > 2 * kLargestSide)
        invalid(QStringLiteral("the image is %1 x %2 pixels").arg(width).arg(doubleHeight / 2));
    if (planes != 1)
        invalid(QStringLiteral("the bitmap has %1 planes").arg(planes));
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        invalid(QStringLiteral("%1 bits a pixel are not supported").arg(bitCount));
    if (compression != 0 && !(compression == 3 && bitCount == 32))
        invalid(QStringLiteral("compressed bitmaps are not supported"));

    const int height = doubleHeight / 2;
    const std::uint32_t maxColors = bitCount <= 8 ? (1u << bitCount) : 0;
    const std::uint32_t paletteSize = bitCount <= 8 ? (colorsUsed ? colorsUsed : maxColors) : 0;
    if (paletteSize > maxColors)
        invalid(QStringLiteral("the palette has %1 colours").arg(colorsUsed));
    const std::uint32_t bitfields = compression == 3 ? 12 : 0;
    const std::uint32_t paletteAt = headerSize + bitfields;
    const std::uint32_t xorAt = paletteAt + paletteSize * 4;
    const std::uint32_t xorStride = ((std::uint32_t(width) * bitCount + 31) / 32) * 4;
    const std::uint32_t andStride = ((std::uint32_t(width) + 31) / 32) * 4;
    const std::uint64_t andAt = std::uint64_t(xorAt) + std::uint64_t(xorStride) * height;
    if (!image.has(paletteAt, std::uint64_t(paletteSize) * 4) ||
        !image.has(xorAt, std::uint64_t(xorStride) * height))
        invalid(QStringLiteral("the pixel data is truncated"));
    // Some 32-bit cursors leave the mask out; their alpha channel says it all.
    const bool hasMask = image.has(andAt, std::uint64_t(andStride) * height);
    if (!hasMask && bitCount != 32)
        invalid(QStringLiteral("the transparency mask is truncated"));

    QImage result(width, height, QImage::Format_ARGB32);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const uchar* row = image.at(xorAt + std::uint32_t(height - 1 - y) * xorStride);
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb pixel = 0;
            if (bitCount == 32) {
                const uchar* p = row + x * 4;
                pixel = qRgba(p[2], p[1], p[0], p[3]);
                anyAlpha = anyAlpha || p[3] != 0;
            } else if (bitCount == 24) {
                const uchar* p = row + x * 3;
                pixel = qRgb(p[2], p[1], p[0]);
            } else {
                const int perByte = 8 / bitCount;
                const int shift = (perByte - 1 - x % perByte) * bitCount;
                const std::uint32_t index = (row[x / perByte] >> shift) & ((1u << bitCount) - 1);
                if (index < paletteSize) {
                    const uchar* c = image.at(paletteAt + index * 4);
                    pixel = qRgb(c[2], c[1], c[0]);
                }
            }
            out[x] = pixel;
        }
    }

    if (bitCount == 32 && anyAlpha)
        return result;
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        const uchar* mask =
            hasMask ? image.at(std::uint32_t(andAt) + std::uint32_t(height - 1 - y) * andStride)
                    : nullptr;
        for (int x = 0; x < width; ++x) {
            const bool transparent = mask && bitAt(mask, x);
            const QRgb colour = out[x] | 0xFF000000u;
            // A masked pixel with colour inverts the screen under it on Windows; here it
            // shows as black so that outlines drawn that way stay visible.
            if (!transparent)
                out[x] = colour;
            else
                out[x] = (colour & 0x00FFFFFFu) ? qRgb(0, 0, 0) : qRgba(0, 0, 0, 0);
        }
    }
    return result;
}

} // namespace

CursorImage readCursorFile(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        invalid(QStringLiteral("the file is empty"));
    if (bytes.size() > 16 * 1024 * 1024)
        invalid(QStringLiteral("the file is too large"));
    const Reader file(reinterpret_cast<const uchar*>(bytes.constData()),
                      std::uint32_t(bytes.size()));
    if (!file.has(0, kDirectoryHeaderSize + kDirectoryEntrySize))
        invalid(QStringLiteral("the file is truncated"));
    if (file.u16(0) != 0 || file.u16(2) != 2)
        invalid(QStringLiteral("the file is not a cursor"));
    if (file.u16(4) < 1)
        invalid(QStringLiteral("the file holds no image"));

    const std::uint32_t entry = kDirectoryHeaderSize;
    const QPoint hotspot(file.u16(entry + 4), file.u16(entry + 6));
    const std::uint32_t length = file.u32(entry + 8);
    const std::uint32_t offset = file.u32(entry + 12);
    if (length < 8 || !file.has(offset, length))
        invalid(QStringLiteral("the image lies outside the file"));

    const Reader image(file.at(offset), length);
    static constexpr uchar pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const bool isPng = std::equal(std::begin(pngSignature), std::end(pngSignature), image.at(0));

    CursorImage cursor;
    cursor.image = isPng ? decodePng(image) : decodeDib(image);
    cursor.hotspot = hotspot;
    if (!cursor.image.rect().contains(hotspot)) {
        invalid(QStringLiteral("the hotspot %1, %2 lies outside the %3 x %4 image")
                    .arg(hotspot.x())
                    .arg(hotspot.y())
                    .arg(cursor.image.width())
                    .arg(cursor.image.height()));
    }
    return cursor;
}

CursorImage loadCursorFile(const QString& path)
{
    // Only an ordinary file, opened without waiting: a pipe under the name must not stop
    // start-up.
    const OpenedFile opened = openRegularFile(path, QStringLiteral("cursor file"));
    if (!opened.file) {
        throw Failure(QStringLiteral("Cannot read \"%1\": %2")
                          .arg(QDir::toNativeSeparators(path), opened.problem));
    }
    const QByteArray bytes = opened.file->read(16 * 1024 * 1024 + 1);
    try {
        return readCursorFile(bytes);
    } catch (const Failure& failure) {
        throw Failure(QStringLiteral("\"%1\": %2")
                          .arg(QDir::toNativeSeparators(path), failure.description()));
    }
}

} // namespace vellomark
