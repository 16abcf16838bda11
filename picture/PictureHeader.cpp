#include "picture/PictureHeader.h"

#include "core/BitmapLayout.h"
#include "picture/ByteReader.h"
#include "picture/Exif.h"
#include "picture/JpegStructure.h"

#include <QIODevice>
#include <QtEndian>
#include <cmath>
#include <limits>

namespace vellomark::picture {

namespace {

constexpr qint64 kPngSignatureBytes = 8;
constexpr qint64 kPngIhdr = 0x49484452;
constexpr qint64 kPngIend = 0x49454e44;
constexpr qint64 kPngExif = 0x65584966; // eXIf

// More than any EXIF data holds: a JPEG's APP1 segment, where cameras write it, holds at
// most 64 kB.
constexpr qint64 kMostExifBytes = 64 * 1024;

// zlib's deflate turns at most 258 bytes into 2 bits (one length and one distance code of
// a bit each), so no PNG holds more than 1032 bytes of filtered rows in a byte of data.
constexpr double kDeflateMostRatio = 1032;

// The least a file must hold for `rawBytes` of data coded at `ratio` to one.
qint64 leastBytesFor(double rawBytes, double ratio)
{
    return qint64(std::min(rawBytes / ratio, 1e18));
}

int pngChannels(int colourType)
{
    switch (colourType) {
    case 0:
        return 1; // grey
    case 2:
        return 3; // RGB
    case 3:
        return 1; // palette
    case 4:
        return 2; // grey and alpha
    case 6:
        return 4; // RGBA
    default:
        return 0;
    }
}

PictureHeader readPng(QIODevice& device)
{
    PictureHeader header;
    ByteReader reader(device);
    if (!reader.skip(kPngSignatureBytes) || reader.nextNumber(4) != 13 ||
        reader.nextNumber(4) != kPngIhdr) {
        header.damaged = true;
        return header;
    }
    const qint64 width = reader.nextNumber(4);
    const qint64 height = reader.nextNumber(4);
    const int depth = reader.next();
    const int channels = pngChannels(reader.next());
    if (width < 0 || height < 0 || depth < 0 || channels == 0 || !reader.skip(3 + 4)) {
        header.damaged = true;
        return header;
    }
    header.size = QSize(int(std::min<qint64>(width, std::numeric_limits<int>::max())),
                        int(std::min<qint64>(height, std::numeric_limits<int>::max())));
    // Each row: its filter byte, then its pixels packed to whole bytes.
    const double rowBytes = 1 + std::ceil(double(width) * channels * depth / 8);
    header.leastBytes = leastBytesFor(double(height) * rowBytes, kDeflateMostRatio);

    // The chunks after the header, to the end chunk: a file that stops before it is cut
    // short (libpng fails somewhere in the rows).
    for (;;) {
        const qint64 length = reader.nextNumber(4);
        const qint64 type = reader.nextNumber(4);
        if (type < 0) {
            header.cutShort = true;
            return header;
        }
        if (length > 0x7fffffff) {
            header.damaged = true;
            return header;
        }
        if (type == kPngIend)
            return header;
        if (type == kPngExif && length <= kMostExifBytes) {
            const QByteArray exif = reader.nextBytes(length);
            if (exif.size() != length || !reader.skip(4)) {
                header.cutShort = true;
                return header;
            }
            header.orientation = readExif(exif).orientation;
            continue;
        }
        if (!reader.skip(length + 4)) {
            header.cutShort = true;
            return header;
        }
    }
}

// A WebP file is a RIFF file of chunks; an extended one (VP8X) may carry EXIF data in a
// chunk of its own, usually after the picture's.
PictureHeader readWebp(QIODevice& device)
{
    PictureHeader header;
    ByteReader reader(device);
    if (!reader.skip(12))
        return header;
    for (;;) {
        const QByteArray type = reader.nextBytes(4);
        const int low = reader.nextLittle16();
        const int high = reader.nextLittle16();
        if (type.size() != 4 || low < 0 || high < 0)
            return header;
        const qint64 length = qint64(low) | (qint64(high) << 16);
        const qint64 padded = length + (length & 1);
        if (type == "EXIF" && length <= kMostExifBytes) {
            header.orientation = readExif(reader.nextBytes(length)).orientation;
            return header;
        }
        if (!reader.skip(padded))
            return header;
    }
}

PictureHeader readJpeg(QIODevice& device)
{
    const JpegStructure jpeg = readJpegStructure(device);
    PictureHeader header;
    header.damaged = jpeg.damaged || (jpeg.ended && !jpeg.hasFrame);
    header.cutShort = !jpeg.ended;
    header.size = jpeg.size;
    header.leastBytes = jpeg.leastBytes();
    header.decoderBytes = jpeg.coefficientBytes();
    return header;
}

// GIF codes a pixel in no fewer bits than LZW's longest string allows: with 4096 codes of
// at most 12 bits, a code stands for at most about 3840 pixels.
constexpr double kLzwMostPixelsPerByte = 2560;

// Skips a GIF's data sub-blocks to the empty one that ends them; false at the file's end.
bool skipSubBlocks(ByteReader& reader)
{
    for (;;) {
        const int size = reader.next();
        if (size < 0)
            return false;
        if (size == 0)
            return true;
        if (!reader.skip(size))
            return false;
    }
}

// The logical screen Qt's reader draws every frame on, and the first frame's data: a file
// that ends before that frame's data does is cut short (Qt would show what it has).
PictureHeader readGif(QIODevice& device)
{
    PictureHeader header;
    ByteReader reader(device);
    if (!reader.skip(6)) {
        header.cutShort = true;
        return header;
    }
    int screenWidth = reader.nextLittle16();
    int screenHeight = reader.nextLittle16();
    const int flags = reader.next();
    if (flags < 0 || !reader.skip(2) || (flags & 0x80 && !reader.skip(3 << ((flags & 7) + 1)))) {
        header.cutShort = true;
        return header;
    }
    for (;;) {
        const int block = reader.next();
        if (block == 0x21) { // an extension: its label, then its data
            if (reader.next() < 0 || !skipSubBlocks(reader)) {
                header.cutShort = true;
                return header;
            }
        } else if (block == 0x2c) { // the first frame
            const int left = reader.nextLittle16();
            const int top = reader.nextLittle16();
            const int width = reader.nextLittle16();
            const int height = reader.nextLittle16();
            const int frameFlags = reader.next();
            if (frameFlags < 0 ||
                (frameFlags & 0x80 && !reader.skip(3 << ((frameFlags & 7) + 1))) ||
                reader.next() < 0 || !skipSubBlocks(reader)) {
                header.cutShort = true;
                return header;
            }
            // Qt takes the frame's extent where the screen has no size.
            if (screenWidth == 0 || screenHeight == 0) {
                screenWidth = left + width;
                screenHeight = top + height;
            }
            header.size = QSize(screenWidth, screenHeight);
            // Qt paints the whole screen, so a few bytes may not claim a huge one with a
            // tiny frame on it either: no real GIF spends less on its screen than LZW would.
            header.leastBytes =
                leastBytesFor(double(screenWidth) * screenHeight, kLzwMostPixelsPerByte);
            return header;
        } else if (block < 0) {
            header.cutShort = true;
            return header;
        } else { // the trailer, or anything else, before any picture
            header.damaged = true;
            return header;
        }
    }
}

PictureHeader readBmp(QIODevice& device)
{
    PictureHeader header;
    using namespace bitmap;
    const QByteArray head = device.read(kImageSizeAt);
    const auto u16 = [&head](int at) {
        return qFromLittleEndian<quint16>(head.constData() + at);
    };
    const auto u32 = [&head](int at) {
        return qFromLittleEndian<quint32>(head.constData() + at);
    };
    if (head.size() < kHeightAt + 4) {
        header.cutShort = true;
        return header;
    }
    const qint64 pixelOffset = u32(kPixelOffsetAt);
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    quint32 compression = 0;
    if (u32(kInfoSizeAt) == kOs2InfoHeaderSize) { // 16-bit sizes, no compression
        width = u16(kWidthAt);
        height = u16(kOs2HeightAt);
        bits = u16(kOs2BitsAt);
    } else {
        if (head.size() < kImageSizeAt) {
            header.cutShort = true;
            return header;
        }
        width = qint32(u32(kWidthAt));
        height = qint32(u32(kHeightAt));
        bits = u16(kBitsAt);
        compression = u32(kCompressionAt);
    }
    // A negative height runs the rows top-down.
    height = std::abs(height);
    if (width <= 0 || height <= 0 || height > std::numeric_limits<int>::max()) {
        header.damaged = true;
        return header;
    }
    header.size = QSize(int(width), int(height));
    // Without compression (plain, or with bit masks) every row is in the file, padded to
    // whole 32-bit words; run-length coded bitmaps may leave out any pixels.
    const bool plain =
        compression == kUncompressed || compression == kBitFields || compression == kAlphaBitFields;
    if (plain && bits > 0 && bits <= 32) {
        const auto stride = double(rowBytes(width, bits));
        header.leastBytes = leastBytesFor(double(pixelOffset) + stride * double(height), 1);
    }
    return header;
}

} // namespace

PictureHeader readPictureHeader(PictureKind kind, QIODevice& device)
{
    switch (kind) {
    case PictureKind::Jpeg:
        return readJpeg(device);
    case PictureKind::Png:
        return readPng(device);
    case PictureKind::Bmp:
        return readBmp(device);
    case PictureKind::Gif:
        return readGif(device);
    case PictureKind::WebP:
        return readWebp(device);
    default:
        return {};
    }
}

} // namespace vellomark::picture
