#include "PictureFile.h"

#include "LargeMemory.h"
#include "ObjectModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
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
    if (limit > 0 && qint64(size.width()) * size.height() * 4 > limit)
        cannotRead(path, u"the picture is %1 x %2 pixels, more than %3 MB as 32-bit pixels"_s
                             .arg(size.width())
                             .arg(size.height())
                             .arg(QImageReader::allocationLimit()));
}

std::uint32_t u32At(const uchar* at)
{
    return std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8) | (std::uint32_t(at[2]) << 16) |
           (std::uint32_t(at[3]) << 24);
}

// The bitmaps the template builder writes, like most others, are uncompressed rows of 24
// or 32 bits a pixel. Those are read here straight into the picture, a block of rows at
// a time, which is several times quicker than the general reader. Anything else, or
// anything that does not add up, gives nothing and is left to Qt's reader.
std::optional<QImage> readPlainBitmap(QFile& file)
{
    constexpr qint64 headerSize = 54;
    uchar header[headerSize];
    if (file.read(reinterpret_cast<char*>(header), headerSize) != headerSize || header[0] != 'B' ||
        header[1] != 'M')
        return std::nullopt;
    const std::uint32_t pixelsAt = u32At(header + 10);
    const std::uint32_t infoSize = u32At(header + 14);
    const auto width = std::int32_t(u32At(header + 18));
    const auto signedHeight = std::int32_t(u32At(header + 22));
    const int planes = header[26] | (header[27] << 8);
    const int bitCount = header[28] | (header[29] << 8);
    const std::uint32_t compression = u32At(header + 30);
    constexpr std::int32_t largestSide = 32768;
    if (infoSize < 40 || planes != 1 || (bitCount != 24 && bitCount != 32) || compression != 0 ||
        width < 1 || width > largestSide || signedHeight == 0 || signedHeight < -largestSide ||
        signedHeight > largestSide)
        return std::nullopt;
    const int height = signedHeight < 0 ? -signedHeight : signedHeight;
    const int bytesPerPixel = bitCount / 8;
    const qint64 stride = (qint64(width) * bytesPerPixel + 3) & ~qint64(3);
    if (pixelsAt < headerSize || qint64(pixelsAt) + stride * height > file.size() ||
        !file.seek(pixelsAt))
        return std::nullopt;

    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull())
        return std::nullopt;
    preferLargePages(picture.bits(), std::size_t(picture.sizeInBytes()));
    const int rowsPerBlock = int(std::max<qint64>(1, (256 * 1024) / stride));
    std::vector<uchar> block(std::size_t(stride) * std::size_t(rowsPerBlock));
    for (int done = 0; done < height;) {
        const int rows = std::min(rowsPerBlock, height - done);
        if (file.read(reinterpret_cast<char*>(block.data()), stride * rows) != stride * rows)
            return std::nullopt;
        for (int r = 0; r < rows; ++r) {
            const int fileRow = done + r;
            const int y = signedHeight > 0 ? height - 1 - fileRow : fileRow; // bottom-up
            const uchar* in = block.data() + std::size_t(r) * std::size_t(stride);
            auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < width; ++x, in += bytesPerPixel)
                out[x] = qRgb(in[2], in[1], in[0]);
        }
        done += rows;
    }
    return picture;
}

} // namespace

QImage readPictureFile(const QString& path)
{
    if (path.isEmpty())
        cannotRead(path, u"no file name was given"_s);
    if (QFileInfo(path).isDir())
        cannotRead(path, u"it is a folder"_s);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        cannotRead(path, file.errorString());
    if (std::optional<QImage> picture = readPlainBitmap(file))
        return *picture;
    file.seek(0);
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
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
