/*
 * Builds an .ico file in memory. icoFile first encodes every image into a payload: PNG through a
 * QBuffer, or a DIB with colour rows followed by an AND mask. It then writes the 6-byte header and
 * one 16-byte directory entry per image, and appends the payloads in the same order. Each entry's
 * offset depends on the sizes of the payloads before it, so all payloads are built before the
 * directory. put16 and put32 write every multi-byte field little-endian.
 */
#include "tools/icon/IcoFile.h"

#include <QBuffer>
#include <QtEndian>

namespace icon {

namespace {

void put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A DIB as icons store it: the header's height counts the colour rows and the
// mask rows together; rows run bottom-up, each padded to four bytes.
QByteArray dib(const QImage& source, int bitCount)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    // Rounds each colour row up to a multiple of four bytes: width 5 at 24 bits gives 15 bytes,
    // padded to 16.
    const int colourStride = ((w * bitCount / 8) + 3) & ~3;
    // The mask needs one bit per pixel, padded to whole 32-bit words: width 48 gives 2 words, so 8
    // bytes.
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray out;
    put32(out, 40);
    put32(out, quint32(w));
    put32(out, quint32(2 * h));
    put16(out, 1);
    put16(out, quint16(bitCount));
    put32(out, 0); // BI_RGB
    // Image size counts both the colour rows and the mask rows.
    put32(out, quint32((colourStride + maskStride) * h));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray row;
        for (int x = 0; x < w; ++x) {
            row.append(char(qBlue(line[x])));
            row.append(char(qGreen(line[x])));
            row.append(char(qRed(line[x])));
            if (bitCount == 32)
                row.append(char(qAlpha(line[x])));
        }
        row.append(QByteArray(colourStride - row.size(), '\0'));
        out.append(row);
    }
    // AND mask: a set bit marks a transparent pixel.
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x]) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

} // namespace

QByteArray icoFile(const std::vector<IcoImage>& images)
{
    std::vector<QByteArray> payloads;
    for (const IcoImage& entry : images) {
        switch (entry.storage) {
        case IcoImage::Storage::Dib24:
            payloads.push_back(dib(entry.image, 24));
            break;
        case IcoImage::Storage::Dib32:
            payloads.push_back(dib(entry.image, 32));
            break;
        case IcoImage::Storage::Png:
            payloads.push_back(png(entry.image));
            break;
        }
    }
    QByteArray out;
    put16(out, 0); // reserved
    put16(out, 1); // icon
    put16(out, quint16(images.size()));
    // The first payload starts after the header and all the entries: four images give 6 + 64 = 70.
    quint32 offset = quint32(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const QImage& image = images[i].image;
        const bool png = images[i].storage == IcoImage::Storage::Png;
        // The size field is one byte, so a width of 256 is stored as 0.
        out.append(char(image.width() >= 256 ? 0 : image.width()));
        out.append(char(image.height() >= 256 ? 0 : image.height()));
        out.append('\0'); // no palette
        out.append('\0');
        put16(out, 1); // planes
        put16(out, png ? 32 : (images[i].storage == IcoImage::Storage::Dib24 ? 24 : 32));
        put32(out, quint32(payloads[i].size()));
        put32(out, offset);
        offset += quint32(payloads[i].size());
    }
    for (const QByteArray& payload : payloads)
        out.append(payload);
    return out;
}

} // namespace icon
