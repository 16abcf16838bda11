#include "picture/PictureThumbnail.h"

#include "picture/ByteReader.h"
#include "picture/Exif.h"
#include "picture/HeifPicture.h"
#include "picture/JpegPicture.h"
#include "picture/PictureFit.h"
#include "picture/PictureKind.h"

#include <QBuffer>
#include <QImageReader>
#include <cmath>

namespace vellomark::picture {

namespace {

// A camera writes its EXIF segment first and its frame header soon after; a thumbnail
// that is not found within this much of the file is not worth waiting for.
constexpr qint64 kMostHeaderBytes = 256 * 1024;

struct JpegHead
{
    QByteArray exif;
    QSize size;
};

// The EXIF segment and the frame's size, from the markers before the first scan.
JpegHead readJpegHead(QIODevice& device)
{
    JpegHead head;
    ByteReader reader(device);
    if (reader.next() != 0xff || reader.next() != 0xd8)
        return head;
    for (;;) {
        if (device.pos() > kMostHeaderBytes || reader.next() != 0xff)
            return head;
        int marker = reader.next();
        while (marker == 0xff)
            marker = reader.next();
        const qint64 length = reader.nextNumber(2);
        if (marker < 0 || marker == 0xda || marker == 0xd9 || length < 2)
            return head;
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            reader.next(); // precision
            const qint64 height = reader.nextNumber(2);
            const qint64 width = reader.nextNumber(2);
            if (width > 0 && height > 0)
                head.size = QSize(int(width), int(height));
            return head;
        }
        if (marker == 0xe1 && head.exif.isEmpty()) {
            QByteArray payload = reader.nextBytes(length - 2);
            if (payload.size() != length - 2)
                return head;
            if (payload.startsWith(QByteArray("Exif\0\0", 6)))
                head.exif = std::move(payload);
            continue;
        }
        if (!reader.skip(length - 2))
            return head;
    }
}

struct Found
{
    QImage image; // as the picture stands upright
    QSize pictureSize;
    bool jpeg = false;
};

Found jpegThumbnail(QIODevice& device)
{
    const JpegHead head = readJpegHead(device);
    const ExifFacts exif = readExif(head.exif);
    if (exif.thumbnail.isEmpty() || head.size.isEmpty())
        return {};
    QByteArray bytes = exif.thumbnail.toByteArray();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoDetectImageFormat(false);
    // The thumbnail is stored as the picture is, turned by the picture's orientation.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isEmpty() || size.width() > kMostThumbnailSide || size.height() > kMostThumbnailSide)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return {turnedUpright(image, exif.orientation), uprightSize(head.size, exif.orientation), true};
}

} // namespace

QImage pictureThumbnail(QIODevice& device, QSize target)
{
    if (target.isEmpty() || !device.seek(0))
        return {};
    Found found;
    switch (pictureKindOf(device.peek(64))) {
    case PictureKind::Jpeg:
        found = jpegThumbnail(device);
        break;
    case PictureKind::Heif: {
        HeifThumbnail heif = readHeifThumbnail(device);
        found = {std::move(heif.image), heif.pictureSize, false};
        break;
    }
    default:
        return {};
    }
    if (found.image.isNull() || found.pictureSize.isEmpty())
        return {};
    // Some cameras letterbox a thumbnail of another shape than the picture's: only the
    // picture's own shape of it is the picture.
    QImage thumbnail = found.image.copy(centredCrop(found.image.size(), found.pictureSize));
    thumbnail = finishPicture(std::move(thumbnail), target);
    const QSize shown = found.jpeg ? jpegFittedSize(found.pictureSize, target)
                                   : fittedSize(found.pictureSize, target);
    if (thumbnail.isNull() || shown.isEmpty())
        return {};
    return thumbnail.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace vellomark::picture
