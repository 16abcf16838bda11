#pragma once

// Windows cursor files built byte by byte (Qt's own writers make icons without hotspots).

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QtEndian>

namespace vellomark::testing {

inline void appendU16(QByteArray& bytes, quint16 value)
{
    bytes.append(char(value & 0xFF)).append(char(value >> 8));
}

inline void appendU32(QByteArray& bytes, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((value >> shift) & 0xFF));
}

// The cursor header and one directory entry for an image of the given bytes.
inline QByteArray cursorHeader(int width, int height, QPoint hotspot, quint32 imageBytes,
                               quint16 type = 2, quint16 count = 1)
{
    QByteArray bytes;
    appendU16(bytes, 0);
    appendU16(bytes, type);
    appendU16(bytes, count);
    bytes.append(char(width & 0xFF)).append(char(height & 0xFF)).append('\0').append('\0');
    appendU16(bytes, quint16(hotspot.x()));
    appendU16(bytes, quint16(hotspot.y()));
    appendU32(bytes, imageBytes);
    appendU32(bytes, 22);
    return bytes;
}

// A DIB cursor image: header, palette, colour rows and mask rows, bottom-up. The image's
// pixels with alpha 0 go into the mask; 1-bit and 8-bit images use a grey palette.
inline QByteArray dibImage(const QImage& source, int bitCount)
{
    const int width = source.width();
    const int height = source.height();
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QByteArray bytes;
    appendU32(bytes, 40);
    appendU32(bytes, quint32(width));
    appendU32(bytes, quint32(height * 2));
    appendU16(bytes, 1);
    appendU16(bytes, quint16(bitCount));
    for (int i = 0; i < 6; ++i)
        appendU32(bytes, 0);
    const int paletteSize = bitCount <= 8 ? (1 << bitCount) : 0;
    for (int i = 0; i < paletteSize; ++i) {
        const int grey = paletteSize == 1 ? 0 : i * 255 / (paletteSize - 1);
        bytes.append(char(grey)).append(char(grey)).append(char(grey)).append('\0');
    }
    const int xorStride = ((width * bitCount + 31) / 32) * 4;
    const int andStride = ((width + 31) / 32) * 4;
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(xorStride, '\0');
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (bitCount == 32) {
                row[x * 4] = char(qBlue(pixel));
                row[x * 4 + 1] = char(qGreen(pixel));
                row[x * 4 + 2] = char(qRed(pixel));
                row[x * 4 + 3] = char(qAlpha(pixel));
            } else if (bitCount == 24) {
                row[x * 3] = char(qBlue(pixel));
                row[x * 3 + 1] = char(qGreen(pixel));
                row[x * 3 + 2] = char(qRed(pixel));
            } else {
                const int index = qGray(pixel) * (paletteSize - 1) / 255;
                const int perByte = 8 / bitCount;
                const int shift = (perByte - 1 - x % perByte) * bitCount;
                row[x / perByte] = char(uchar(row[x / perByte]) | (index << shift));
            }
        }
        bytes.append(row);
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(andStride, '\0');
        for (int x = 0; x < width; ++x) {
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
        }
        bytes.append(row);
    }
    return bytes;
}

inline QByteArray cursorFile(const QByteArray& image, int width, int height, QPoint hotspot)
{
    return cursorHeader(width, height, hotspot, quint32(image.size())) + image;
}

// A small hand-like test picture: an opaque shape on a transparent field.
inline QImage handPicture(int size = 32)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 2; y < size - 2; ++y)
        for (int x = size / 4; x < size * 3 / 4; ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

// The standard test cursor: 32 x 32, 1 bit a pixel, hotspot at (9, 2).
inline QByteArray standardCursorFile()
{
    return cursorFile(dibImage(handPicture(), 1), 32, 32, QPoint(9, 2));
}

} // namespace vellomark::testing
