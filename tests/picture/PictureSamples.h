#pragma once

// Pictures the picture tests, the picture fuzzer's seeds and the picture benchmark make
// for themselves, in every format Qt writes, and byte by byte where it does not (GIF,
// EXIF orientation, headers that claim more than their file holds).

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>

namespace vellomark::testing {

inline QByteArray bigEndian16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline QByteArray littleEndian16Bytes(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A picture of four coloured quarters, split at its middle.
inline QImage quarters(QSize size, QRgb topLeft, QRgb topRight, QRgb bottomLeft, QRgb bottomRight)
{
    QImage picture(size, QImage::Format_RGB32);
    const int midX = size.width() / 2;
    const int midY = size.height() / 2;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] =
                y < midY ? (x < midX ? topLeft : topRight) : (x < midX ? bottomLeft : bottomRight);
    }
    return picture;
}

// Whether each of the colour's channels is within the tolerance of the expected one's.
inline bool near(QRgb actual, QRgb expected, int tolerance)
{
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

// "(r, g, b)", for failure messages.
inline QString describe(QRgb colour)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(colour)).arg(qGreen(colour)).arg(qBlue(colour));
}

inline constexpr QRgb kRed = 0xffdc2020;
inline constexpr QRgb kGreen = 0xff20b040;
inline constexpr QRgb kBlue = 0xff2040dc;
inline constexpr QRgb kYellow = 0xfff0d020;

inline QImage quarters(QSize size)
{
    return quarters(size, kRed, kGreen, kBlue, kYellow);
}

// Something like a photograph for a codec: smooth light, edges and fine grain, the same
// every time.
inline QImage photoLike(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    quint32 noise = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const double v = double(y) / size.height();
        for (int x = 0; x < size.width(); ++x) {
            const double u = double(x) / size.width();
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 28) - 8;
            const double wave = std::sin(u * 40 + std::sin(v * 23) * 3) * 40;
            const bool edge = (x / 97 + y / 131) % 5 == 0;
            const int red = int(120 + 90 * u + wave) + grain + (edge ? 40 : 0);
            const int green = int(90 + 120 * v - wave / 2) + grain;
            const int blue = int(160 - 80 * u * v + wave / 3) + grain - (edge ? 50 : 0);
            line[x] =
                qRgb(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
        }
    }
    return picture;
}

// The picture as Qt writes it in `format` ("jpeg", "png", ...); empty when it cannot.
inline QByteArray encoded(const QImage& picture, const char* format, int quality = -1,
                          bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(picture) ? bytes : QByteArray();
}

// EXIF data as cameras write it: a big-endian TIFF structure whose first directory says
// how to turn the picture upright (orientation 1-8) and whose second, where a thumbnail
// is given, points at that small JPEG after it.
inline QByteArray exifData(int orientation, const QByteArray& thumbnail = {})
{
    // Header (8 bytes), first directory: count, one entry, next directory's offset.
    QByteArray tiff = QByteArray("MM\0*", 4) + bigEndian32(8) + bigEndian16(1) +
                      bigEndian16(0x0112) + bigEndian16(3) + bigEndian32(1) +
                      bigEndian16(quint16(orientation)) + bigEndian16(0);
    if (thumbnail.isEmpty())
        return tiff + bigEndian32(0);
    // The second directory at 26: two entries (the thumbnail's offset and length, LONG),
    // no next one; the thumbnail at 56.
    const quint32 second = 26;
    const quint32 at = second + 2 + 2 * 12 + 4;
    tiff += bigEndian32(second);
    tiff += bigEndian16(2) + bigEndian16(0x0201) + bigEndian16(4) + bigEndian32(1) +
            bigEndian32(at) + bigEndian16(0x0202) + bigEndian16(4) + bigEndian32(1) +
            bigEndian32(quint32(thumbnail.size())) + bigEndian32(0);
    return tiff + thumbnail;
}

// The JPEG with an EXIF segment (APP1) right after its start: orientation 1-8 as cameras
// write them, and the thumbnail where one is given.
inline QByteArray withExifOrientation(const QByteArray& jpeg, int orientation,
                                      const QByteArray& thumbnail = {})
{
    const QByteArray payload = QByteArray("Exif\0\0", 6) + exifData(orientation, thumbnail);
    const QByteArray segment =
        QByteArray("\xff\xe1", 2) + bigEndian16(quint16(payload.size() + 2)) + payload;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// The JPEG's frame header changed to claim `width` x `height`.
inline QByteArray withJpegSize(QByteArray jpeg, int width, int height)
{
    for (qsizetype at = 2; at + 9 < jpeg.size();) {
        if (uchar(jpeg[at]) != 0xff)
            return {};
        const uchar marker = uchar(jpeg[at + 1]);
        const int length = qFromBigEndian<quint16>(jpeg.constData() + at + 2);
        if (marker == 0xc0 || marker == 0xc1 || marker == 0xc2) {
            qToBigEndian(quint16(height), jpeg.data() + at + 5);
            qToBigEndian(quint16(width), jpeg.data() + at + 7);
            return jpeg;
        }
        at += 2 + length;
    }
    return {};
}

// The CRC-32 that PNG chunks end with.
inline quint32 pngCrc(const QByteArray& bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> values{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            values[n] = c;
        }
        return values;
    }();
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes)
        crc = table[(crc ^ uchar(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

inline QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    return bigEndian32(quint32(data.size())) + type + data + bigEndian32(pngCrc(type + data));
}

// The PNG's header changed to claim `width` x `height` (its checksum made right).
inline QByteArray withPngSize(QByteArray png, quint32 width, quint32 height)
{
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    qToBigEndian(pngCrc(png.mid(12, 17)), png.data() + 29);
    return png;
}

// The PNG with an eXIf chunk after its header saying how to turn it upright.
inline QByteArray withPngExif(const QByteArray& png, int orientation)
{
    constexpr qsizetype afterHeader = 8 + 25;
    return png.left(afterHeader) + pngChunk("eXIf", exifData(orientation)) + png.mid(afterHeader);
}

// The simple WebP (one VP8 or VP8L chunk) of a `size` picture made an extended one that
// carries EXIF data after its picture, as cameras and phones write it.
inline QByteArray withWebpExif(const QByteArray& webp, QSize size, int orientation)
{
    const auto little32 = [](quint32 value) {
        QByteArray bytes(4, '\0');
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    const auto little24 = [&](quint32 value) {
        return little32(value).left(3);
    };
    const auto chunk = [&](const QByteArray& type, const QByteArray& data) {
        QByteArray bytes = type + little32(quint32(data.size())) + data;
        if (data.size() % 2)
            bytes += '\0';
        return bytes;
    };
    // The flags say the file has EXIF data; then the canvas's size less one.
    const QByteArray extended =
        chunk("VP8X", QByteArray("\x08\0\0\0", 4) + little24(quint32(size.width() - 1)) +
                          little24(quint32(size.height() - 1)));
    const QByteArray body =
        QByteArray("WEBP") + extended + webp.mid(12) + chunk("EXIF", exifData(orientation));
    return QByteArray("RIFF") + little32(quint32(body.size())) + body;
}

// The first `keep` share of the file's bytes, as an interrupted download leaves it.
inline QByteArray cut(const QByteArray& bytes, double keep)
{
    return bytes.left(qsizetype(double(bytes.size()) * keep));
}

// A GIF of the picture's first 256 colours, as Qt does not write GIF: each pixel coded
// as a literal, with a clear code often enough that the codes stay 9 bits wide.
inline QByteArray gifBytes(const QImage& picture)
{
    const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QByteArray gif("GIF89a");
    gif += littleEndian16Bytes(quint16(indexed.width())) +
           littleEndian16Bytes(quint16(indexed.height()));
    gif += char(0xf7); // global colour table of 256 entries
    gif += char(0);
    gif += char(0);
    for (int i = 0; i < 256; ++i) {
        const QRgb colour = i < indexed.colorCount() ? indexed.color(i) : 0;
        gif += char(qRed(colour));
        gif += char(qGreen(colour));
        gif += char(qBlue(colour));
    }
    gif += ',';
    gif += littleEndian16Bytes(0) + littleEndian16Bytes(0);
    gif += littleEndian16Bytes(quint16(indexed.width())) +
           littleEndian16Bytes(quint16(indexed.height()));
    gif += char(0);
    gif += char(8); // LZW minimum code size

    QByteArray codes;
    quint32 bits = 0;
    int bitCount = 0;
    const auto put = [&](int code) {
        bits |= quint32(code) << bitCount;
        bitCount += 9;
        while (bitCount >= 8) {
            codes += char(bits & 0xff);
            bits >>= 8;
            bitCount -= 8;
        }
    };
    constexpr int clear = 256;
    constexpr int end = 257;
    int sinceClear = 0;
    put(clear);
    for (int y = 0; y < indexed.height(); ++y) {
        for (int x = 0; x < indexed.width(); ++x) {
            if (sinceClear == 250) {
                put(clear);
                sinceClear = 0;
            }
            put(indexed.pixelIndex(x, y));
            ++sinceClear;
        }
    }
    put(end);
    if (bitCount > 0)
        codes += char(bits & 0xff);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif += char(block.size());
        gif += block;
    }
    gif += char(0);
    gif += ';';
    return gif;
}

} // namespace vellomark::testing
