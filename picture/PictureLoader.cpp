#include "picture/PictureLoader.h"

#include "core/RegularFile.h"
#include "picture/Exif.h"
#include "picture/HeifPicture.h"
#include "picture/JpegPicture.h"
#include "picture/PictureFit.h"
#include "picture/PictureHeader.h"
#include "picture/PictureKind.h"
#include "picture/PictureLimits.h"

#include <QFileDevice>
#include <QImageReader>
#include <QStringList>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vellomark::picture {

namespace {

// Enough of a file to know its format by its signature (a HEIF file's brands included).
constexpr qint64 kSignatureBytes = 64;

QString notAPicture()
{
    QStringList names;
    for (const PictureKindInfo& info : pictureKinds())
        names << info.name;
    return u"it is not a picture file Vellomark can read (%1)"_s.arg(names.join(u", "_s));
}

QString claimsTooMuch(QSize size, qint64 fileBytes)
{
    return u"it is damaged or cut short: its header claims a %1 x %2 picture, more than a file of "
           u"%3 bytes can hold"_s.arg(size.width())
               .arg(size.height())
               .arg(fileBytes);
}

QString readFailure(const QImageReader& reader, const PictureKindInfo& info)
{
    switch (reader.error()) {
    case QImageReader::DeviceError:
        return u"it cannot be read: %1"_s.arg(reader.errorString());
    case QImageReader::UnsupportedFormatError:
        return u"it is a %1 file of a kind that cannot be read here (%2)"_s.arg(
            info.name, reader.errorString());
    default:
        return u"it is damaged or cut short (%1)"_s.arg(reader.errorString());
    }
}

// Bytes a pixel takes in the picture Qt decodes, and at least the 32 bits it takes when
// Qt scales it.
qint64 decodedPixelBytes(const QImageReader& reader)
{
    const QImage::Format format = reader.imageFormat();
    if (format == QImage::Format_Invalid)
        return 4;
    return std::max(4, QImage::toPixelFormat(format).bitsPerPixel() / 8);
}

// libjpeg decodes at M/8 of the stored size, and Qt asks it for the smallest M that covers
// the size wanted, then scales its whole picture to that size. Where M/8 of the stored size
// is a whole number of pixels and Qt's choice of M is exact, asking for that size itself
// leaves one scaling to finishPicture, of only the part that is kept.
QSize jpegScaledSize(QSize stored, QSize wanted)
{
    const double factor = std::min(double(stored.width()) / wanted.width(),
                                   double(stored.height()) / wanted.height());
    const int eighths = std::clamp(int(std::ceil(8 / factor)), 1, 8);
    const bool exact = (eighths & (eighths - 1)) == 0 && stored.width() * eighths % 8 == 0 &&
                       stored.height() * eighths % 8 == 0;
    return exact ? stored * eighths / 8 : wanted;
}

// Reads the picture with Qt's reader for its format, decoding it already scaled where the
// reader can (JPEG, by libjpeg's DCT scaling) and only after every check.
FittedPicture readWithQt(QIODevice& file, const QString& path, PictureKind kind,
                         const PictureHeader& header, QSize target)
{
    const PictureKindInfo& info = pictureKindInfo(kind);
    if (!QImageReader::supportedImageFormats().contains(info.qtFormat))
        return refusedPicture(
            path, u"%1 pictures cannot be read on this computer (Qt has no "
                  u"reader for them: Debian's qt6-image-formats-plugins)"_s.arg(info.name));
    applyQtAllocationLimit();
    file.seek(0);
    QImageReader reader(&file, info.qtFormat);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);

    const QSize stored = header.size.isValid() ? header.size : reader.size();
    if (QString problem = sizeProblem(stored); !problem.isEmpty())
        return refusedPicture(path, problem);
    // Qt turns JPEG and TIFF pictures upright itself; EXIF data that its readers for other
    // formats do not look at is applied here.
    const int orientation =
        reader.transformation() == QImageIOHandler::TransformationNone ? header.orientation : 1;
    // The scaled size applies before the orientation does.
    const bool turned = (reader.transformation() & QImageIOHandler::TransformationRotate90) ||
                        turnsQuarter(orientation);
    const QSize upright = turned ? stored.transposed() : stored;
    const QSize covering = coveringSize(upright, target);
    QSize scaled = turned ? covering.transposed() : covering;
    if (kind == PictureKind::Jpeg && scaled != stored)
        scaled = jpegScaledSize(stored, scaled);

    qint64 bytes = header.decoderBytes;
    if (kind == PictureKind::Jpeg)
        bytes += qint64(scaled.width()) * scaled.height() * 4;
    else
        bytes += qint64(stored.width()) * stored.height() * decodedPixelBytes(reader);
    if (QString problem = memoryProblem(stored, bytes); !problem.isEmpty())
        return refusedPicture(path, problem);

    if (scaled != stored)
        reader.setScaledSize(scaled);
    QImage picture;
    if (!reader.read(&picture))
        return refusedPicture(path, readFailure(reader, info));
    if (orientation != 1)
        picture = turnedUpright(picture, orientation);
    FittedPicture framed = framePicture(std::move(picture), target);
    if (framed.image.isNull())
        return refusedPicture(path, u"there is not enough memory to fit it to the slide"_s);
    return framed;
}

// A JPEG decoded by libjpeg itself, scaled and cropped as it decodes; CMYK JPEGs, whose
// colours libjpeg leaves as inks, by Qt's reader.
FittedPicture readJpeg(QIODevice& device, const QString& path, const PictureHeader& header,
                       QSize target, const std::function<bool()>& cancelled)
{
    device.seek(0);
    JpegDecoding decoded = readJpegPicture(device, target, header.decoderBytes, cancelled);
    if (decoded.notRgb)
        return readWithQt(device, path, PictureKind::Jpeg, header, target);
    if (decoded.cancelled)
        return {};
    if (decoded.image.isNull())
        return refusedPicture(path, decoded.problem);
    // Already scaled as it decoded: framed at its own scale.
    FittedPicture framed = framePicture(std::move(decoded.image), target, false);
    if (framed.image.isNull())
        return refusedPicture(path, u"there is not enough memory to fit it to the slide"_s);
    return framed;
}

} // namespace

FittedPicture loadPicture(const QString& path, QSize target)
{
    if (target.isEmpty())
        return refusedPicture(path, u"the slide has no size to fit it to"_s);
    OpenedFile opened = openRegularFile(path, QStringLiteral("picture file"));
    if (!opened.file)
        return refusedPicture(path, opened.problem);
    return loadPicture(*opened.file, path, target);
}

FittedPicture loadPicture(QIODevice& file, const QString& path, QSize target,
                          const std::function<bool()>& cancelled)
{
    if (target.isEmpty())
        return refusedPicture(path, u"the slide has no size to fit it to"_s);
    const qint64 fileBytes = file.size();
    if (fileBytes == 0)
        return refusedPicture(path, u"the file is empty"_s);
    file.seek(0);
    const QByteArray head = file.read(kSignatureBytes);
    if (head.isEmpty())
        return refusedPicture(path, u"it cannot be read: %1"_s.arg(file.errorString()));

    const PictureKind kind = pictureKindOf(head);
    if (kind == PictureKind::Unknown)
        return refusedPicture(path, notAPicture());
    file.seek(0);
    if (kind == PictureKind::Heif) {
        DecodedPicture decoded = readHeifPicture(file);
        if (decoded.image.isNull())
            return refusedPicture(path, decoded.problem);
        FittedPicture framed = framePicture(std::move(decoded.image), target);
        if (framed.image.isNull())
            return refusedPicture(path, u"there is not enough memory to fit it to the slide"_s);
        return framed;
    }

    // Whatever a header claims is checked against the limits and the file's size before
    // a decoder sees it.
    const PictureHeader header = readPictureHeader(kind, file);
    if (const auto* opened = qobject_cast<QFileDevice*>(&file);
        opened && opened->error() != QFileDevice::NoError)
        return refusedPicture(path, u"it cannot be read: %1"_s.arg(file.errorString()));
    if (header.damaged)
        return refusedPicture(
            path, u"it is damaged: its %1 structure is broken"_s.arg(pictureKindInfo(kind).name));
    if (header.size.isValid()) {
        if (QString problem = sizeProblem(header.size); !problem.isEmpty())
            return refusedPicture(path, problem);
        if (header.leastBytes > fileBytes)
            return refusedPicture(path, claimsTooMuch(header.size, fileBytes));
    }
    // libjpeg would show what a cut JPEG lacks as grey; a clear refusal serves better than
    // a background half missing.
    if (header.cutShort)
        return refusedPicture(path, u"it is cut short: the file ends before the picture does"_s);
    if (kind == PictureKind::Jpeg)
        return readJpeg(file, path, header, target, cancelled);
    return readWithQt(file, path, kind, header, target);
}

} // namespace vellomark::picture
