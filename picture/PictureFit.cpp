#include "picture/PictureFit.h"

#include "picture/PictureLimits.h"
#include "picture/PictureSubject.h"

#include <QColorSpace>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vellomark::picture {

namespace {

// a * b / c to the nearest whole number, in 64 bits.
qint64 scaledRound(qint64 a, qint64 b, qint64 c)
{
    return (2 * a * b + c) / (2 * c);
}

// The part of the picture inside `area`, sharing its pixels rather than copying them: a
// slide's part of a large photograph is most of it. The part holds the picture, and so its
// pixels, for as long as it lives; whatever writes to it gets pixels of its own first, as
// with any QImage. Pictures of other than whole bytes a pixel, or with a colour table, are
// copied.
QImage sharedPart(const QImage& picture, const QRect& area)
{
    const int depth = picture.depth();
    if (depth != 24 && depth != 32 && depth != 64)
        return picture.copy(area);
    auto* const held = new QImage(picture);
    QImage part(
        held->constBits() + qsizetype(area.y()) * held->bytesPerLine() +
            qsizetype(area.x()) * (depth / 8),
        area.width(), area.height(), held->bytesPerLine(), held->format(),
        [](void* info) { delete static_cast<QImage*>(info); }, held);
    if (part.isNull()) {
        delete held;
        return picture.copy(area);
    }
    part.setColorSpace(picture.colorSpace());
    part.setDotsPerMeterX(picture.dotsPerMeterX());
    part.setDotsPerMeterY(picture.dotsPerMeterY());
    return part;
}

// The part of the picture inside `area`, scaled to `size` straight from the picture's own
// pixels, without copying the part first.
QImage scaledPart(const QImage& picture, const QRect& area, QSize size)
{
    const QImage part = area == picture.rect() ? picture : sharedPart(picture, area);
    return part.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Transparent and partly transparent pixels composed on white, as the picture would
// look on a white page; the result is opaque RGB32.
QImage onWhite(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    QImage composed = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < composed.height(); ++y) {
        auto* pixel = reinterpret_cast<QRgb*>(composed.scanLine(y));
        for (int x = 0; x < composed.width(); ++x, ++pixel) {
            // Premultiplied colour plus white's share of what the pixel lets through.
            const int through = 255 - qAlpha(*pixel);
            *pixel =
                qRgb(qRed(*pixel) + through, qGreen(*pixel) + through, qBlue(*pixel) + through);
        }
    }
    composed.reinterpretAsFormat(QImage::Format_RGB32);
    return composed;
}

} // namespace

QRect centredCrop(QSize size, QSize target)
{
    const qint64 width = size.width();
    const qint64 height = size.height();
    qint64 cropWidth = width;
    qint64 cropHeight = height;
    if (width * target.height() > height * target.width())
        cropWidth =
            std::clamp<qint64>(scaledRound(height, target.width(), target.height()), 1, width);
    else
        cropHeight =
            std::clamp<qint64>(scaledRound(width, target.height(), target.width()), 1, height);
    return QRect(int((width - cropWidth) / 2), int((height - cropHeight) / 2), int(cropWidth),
                 int(cropHeight));
}

QSize fittedSize(QSize size, QSize target)
{
    const QSize crop = centredCrop(size, target).size();
    return crop.width() >= target.width() && crop.height() >= target.height() ? target : crop;
}

QSize coveringSize(QSize size, QSize target)
{
    const qint64 width = size.width();
    const qint64 height = size.height();
    if (target.width() >= width || target.height() >= height)
        return size;
    // The direction in which the picture is relatively shorter meets the target exactly.
    if (qint64(target.width()) * height >= qint64(target.height()) * width)
        return QSize(
            target.width(),
            int(std::max<qint64>(target.height(), scaledRound(height, target.width(), width))));
    return QSize(int(std::max<qint64>(target.width(), scaledRound(width, target.height(), height))),
                 target.height());
}

namespace {

// Transparency composed on white and the colours taken to sRGB from the picture's own
// colour space (a picture without one is taken to be sRGB, as browsers and viewers take it).
QImage finishedColours(QImage picture)
{
    const QColorSpace colourSpace = picture.colorSpace();
    picture = onWhite(picture);
    if (colourSpace.isValid() && colourSpace != QColorSpace::SRgb) {
        picture.setColorSpace(colourSpace);
        picture.convertToColorSpace(QColorSpace::SRgb);
    }
    picture.setColorSpace(QColorSpace::SRgb);
    return picture;
}

} // namespace

FittedPicture framePicture(QImage picture, QSize target, bool rescale)
{
    if (picture.isNull())
        return {};
    if (rescale) {
        const QSize covering = coveringSize(picture.size(), target);
        if (covering != picture.size()) {
            const QColorSpace colourSpace = picture.colorSpace();
            picture = picture.scaled(covering, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            picture.setColorSpace(colourSpace);
        }
    }
    QImage whole = finishedColours(std::move(picture));
    if (whole.isNull())
        return {};
    const PictureSubject subject = findSubject(whole);
    FittedPicture fitted;
    fitted.crop = subjectCrop(whole.size(), target, subject);
    fitted.image = fitted.crop == whole.rect() ? whole : sharedPart(whole, fitted.crop);
    if (fitted.image.isNull())
        return {};
    fitted.faces = subject.faces;
    fitted.whole = std::move(whole);
    return fitted;
}

QImage finishPicture(QImage picture, QSize target)
{
    const QSize size = fittedSize(picture.size(), target);
    if (size != picture.size()) {
        const QRect crop = centredCrop(picture.size(), target);
        const QColorSpace colourSpace = picture.colorSpace();
        picture = crop.size() == size ? picture.copy(crop) : scaledPart(picture, crop, size);
        picture.setColorSpace(colourSpace);
    }
    return finishedColours(std::move(picture));
}

FittedPicture fitPicture(const QImage& picture, QSize target, const QString& sourceName)
{
    if (picture.isNull())
        return refusedPicture(sourceName, u"there is no picture in it"_s);
    if (target.isEmpty())
        return refusedPicture(sourceName, u"the slide has no size to fit it to"_s);
    if (const QString problem = sizeProblem(picture.size()); !problem.isEmpty())
        return refusedPicture(sourceName, problem);
    FittedPicture framed = framePicture(picture, target);
    if (framed.image.isNull())
        return refusedPicture(sourceName, u"there is not enough memory to fit it to the slide"_s);
    return framed;
}

QImage cropToProportions(const QImage& picture, QSize proportions)
{
    if (picture.isNull() || proportions.isEmpty())
        return picture;
    const double own = double(picture.width()) / picture.height();
    const double wanted = double(proportions.width()) / proportions.height();
    if (std::abs(own / wanted - 1) <= 0.01)
        return picture;
    return picture.copy(centredCrop(picture.size(), proportions));
}

} // namespace vellomark::picture
