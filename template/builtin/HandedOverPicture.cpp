#include "template/builtin/HandedOverPicture.h"

#include "core/BitmapLayout.h"
#include "core/LargeMemory.h"
#include "template/ObjectModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace vellomark::builtin {

namespace {

[[noreturn]] void cannotRead(const QString& path, const QString& cause)
{
    const QString text = u"FillFormat.UserPicture: cannot read the picture \"%1\": %2"_s.arg(
        QDir::toNativeSeparators(path), cause);
    throw presentation::AutomationError(text.toStdString());
}

// Every picture is held as 32-bit pixels on its way into the template, so none may be
// larger than Qt's own limit on a decoded picture, counted in those pixels: a header of a
// few bytes that claims a huge picture must not make the engine allocate and convert
// gigabytes.
void checkSize(const QString& path, const QSize& size)
{
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (limit > 0 && qint64(size.width()) * size.height() > limit / 4)
        cannotRead(path, u"the picture is %1 x %2 pixels, more than %3 MB as 32-bit pixels"_s
                             .arg(size.width())
                             .arg(size.height())
                             .arg(QImageReader::allocationLimit()));
}

// The bitmaps the builder writes, and most others: a 40-byte info header, 24 bits a pixel,
// no compression. Qt's reader takes each of their pixels through its general bit-mask
// path; read here, they go straight into the picture, several times faster.
struct PlainBitmap
{
    int width = 0;
    int height = 0;
    bool topDown = false;
    qint64 pixelOffset = 0;
};

std::optional<PlainBitmap> plainBitmap(QFile& file)
{
    using namespace bitmap;
    constexpr int headerSize = kFileHeaderSize + kInfoHeaderSize;
    const QByteArray header = file.peek(headerSize);
    if (header.size() < headerSize || !header.startsWith("BM"))
        return std::nullopt;
    const auto u16 = [&header](int at) {
        return qFromLittleEndian<quint16>(header.data() + at);
    };
    const auto u32 = [&header](int at) {
        return qFromLittleEndian<quint32>(header.data() + at);
    };
    const auto width = qint32(u32(kWidthAt));
    const auto height = qint32(u32(kHeightAt));
    if (u32(kInfoSizeAt) != kInfoHeaderSize || u16(kPlanesAt) != 1 || u16(kBitsAt) != 24 ||
        u32(kCompressionAt) != kUncompressed || width <= 0 || height == 0 ||
        height == std::numeric_limits<qint32>::min() || u32(kPixelOffsetAt) < headerSize)
        return std::nullopt;
    return PlainBitmap{width, height < 0 ? -height : height, height < 0,
                       qint64(u32(kPixelOffsetAt))};
}

// Every pixel that a file cut short does not wholly hold is black; a file that ends before
// its first pixel holds no picture.
QImage readPlainBitmap(QFile& file, const QString& path, const PlainBitmap& bitmap)
{
    checkSize(path, QSize(bitmap.width, bitmap.height));
    if (file.size() <= bitmap.pixelOffset || !file.seek(bitmap.pixelOffset))
        cannotRead(path, u"the file ends before its pixels"_s);
    QImage picture(bitmap.width, bitmap.height, QImage::Format_RGB32);
    if (picture.isNull())
        cannotRead(path, u"there is not enough memory for a %1 x %2 picture"_s.arg(bitmap.width)
                             .arg(bitmap.height));
    preferLargePages(picture.bits(), std::size_t(picture.sizeInBytes()));

    const qint64 stride = bitmap::rowBytes(bitmap.width, 24);
    const int rowsPerBlock = int(std::max<qint64>(1, (qint64(256) << 10) / stride));
    // A byte after the rows, so that the last pixel, too, can be taken as a 32-bit word.
    std::vector<uchar> block(std::size_t(stride * rowsPerBlock + 1));
    // The picture's row for the file's row-th, which runs bottom-up unless said otherwise.
    const auto pictureRow = [&](int row) {
        return reinterpret_cast<quint32*>(
            picture.scanLine(bitmap.topDown ? row : bitmap.height - 1 - row));
    };
    int row = 0;
    while (row < bitmap.height) {
        const int rows = std::min(rowsPerBlock, bitmap.height - row);
        const qint64 wanted = stride * rows;
        qint64 got = 0;
        while (got < wanted) {
            const qint64 n = file.read(reinterpret_cast<char*>(block.data()) + got, wanted - got);
            if (n < 0)
                cannotRead(path, file.errorString());
            if (n == 0)
                break;
            got += n;
        }
        if (got <= 0)
            break;
        // Black from the first pixel the file does not wholly hold.
        const qint64 whole = got - (got % stride) % 3;
        std::memset(block.data() + whole, 0, std::size_t(wanted - whole));
        const int filled = int((got + stride - 1) / stride);
        for (int r = 0; r < filled; ++r, ++row) {
            const uchar* in = block.data() + r * stride;
            quint32* out = pictureRow(row);
            for (int x = 0; x < bitmap.width; ++x) {
                // Blue, green, red in the file are 0xRRGGBB read as a little-endian word.
                quint32 pixel;
                std::memcpy(&pixel, in + 3 * x, 4);
                out[x] = qFromLittleEndian(pixel) | 0xFF000000u;
            }
        }
        if (got < wanted)
            break;
    }
    for (; row < bitmap.height; ++row)
        std::fill_n(pictureRow(row), bitmap.width, 0xFF000000u);
    return picture;
}

} // namespace

QImage readHandedOverPicture(const QString& path)
{
    if (path.isEmpty())
        cannotRead(path, u"no file name was given"_s);
    if (QFileInfo(path).isDir())
        cannotRead(path, u"it is a folder"_s);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        cannotRead(path, file.errorString());
    if (const std::optional<PlainBitmap> bitmap = plainBitmap(file))
        return readPlainBitmap(file, path, *bitmap);
    // Another bitmap goes straight to Qt's built-in reader; anything else is recognised by
    // its content, which first asks every image plugin there is.
    QImageReader reader(&file);
    if (file.peek(2) == "BM") {
        reader.setFormat("bmp");
        reader.setAutoDetectImageFormat(false);
    } else {
        reader.setDecideFormatFromContent(true);
    }
    if (reader.size().isValid())
        checkSize(path, reader.size());
    // Readers that can fill a picture made beforehand (BMP can) get one with large pages.
    QImage picture;
    if (reader.size().isValid() && reader.imageFormat() != QImage::Format_Invalid) {
        picture = QImage(reader.size(), reader.imageFormat());
        if (!picture.isNull()) {
            preferLargePages(picture.bits(), size_t(picture.sizeInBytes()));
            // A file cut short is read as a whole picture whose missing rows the reader
            // never writes: they show black, never what the memory held before.
            picture.fill(0);
        }
    }
    if (!reader.read(&picture))
        cannotRead(path, reader.errorString());
    // Some readers (MNG) report success for a file that holds no picture.
    if (picture.isNull())
        cannotRead(path, u"the file holds no picture"_s);
    checkSize(path, picture.size()); // readers that cannot tell the size beforehand
    return picture;
}

} // namespace vellomark::builtin
