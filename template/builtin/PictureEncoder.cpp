#include "template/builtin/PictureEncoder.h"

#include "template/builtin/JpegEncoder.h"
#include "template/builtin/PngEncoder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vellomark::builtin {

namespace {

// A lossy copy must save at least this much to be chosen over a PNG that fits. Below it, a
// template opens, saves and travels as quickly either way, and the picture's own pixels
// are worth more: the 39 backgrounds' PNGs take at most 650 kB.
constexpr double leastJpegSaving = 1024.0 * 1024.0;

// The samples: bands of 16 rows (the height of a JPEG's colour blocks, so no block spans
// two bands), spread over the picture's height. The JPEG is tried on one band in every
// eight; the PNG, which takes several times longer to make, on one in 32.
constexpr int bandRows = 16;
constexpr int jpegBandEvery = 8;
constexpr int pngBandEvery = 32;

constexpr int qualityStep = 5;

// The rows the encoders read: one byte a pixel for greyscale, else 32-bit pixels.
QImage encoderRows(const QImage& picture)
{
    if (picture.format() == QImage::Format_Grayscale8 || picture.format() == QImage::Format_RGB32)
        return picture;
    return picture.convertToFormat(QImage::Format_RGB32);
}

// One band of rows in every `every`, the middle one of each run.
QImage rowSample(const QImage& rows, int every)
{
    const int bands = std::max(1, rows.height() / bandRows);
    const int taken = std::max(1, bands / every);
    QImage sample(rows.width(), taken * bandRows, rows.format());
    const qsizetype rowBytes = qsizetype(rows.width()) * (rows.depth() / 8);
    for (int i = 0; i < taken; ++i) {
        const int band = std::min(bands - 1, i * every + every / 2);
        for (int r = 0; r < bandRows; ++r) {
            const int row = std::min(rows.height() - 1, band * bandRows + r);
            std::memcpy(sample.scanLine(i * bandRows + r), rows.constScanLine(row),
                        size_t(rowBytes));
        }
    }
    return sample;
}

// What the whole picture's file would take, from the sample's.
double estimate(qsizetype sampleBytes, const QImage& sample, const QImage& rows)
{
    return double(sampleBytes) * rows.height() / sample.height();
}

EncodedPicture png(const QImage& picture)
{
    return {PictureFormat::Png, encodePng(picture), 0};
}

// The highest quality, from photoJpegQuality down, whose JPEG of the sample says the
// picture's fits; the lowest where none does.
int fittingQuality(const QImage& sample, const QImage& rows, double atFirst)
{
    int quality = photoJpegQuality;
    double bytes = atFirst;
    while (bytes > mostPictureBytes && quality > lowestPhotoJpegQuality) {
        quality = std::max(lowestPhotoJpegQuality, quality - qualityStep);
        bytes = estimate(encodeJpeg(sample, quality).size(), sample, rows);
    }
    return quality;
}

// A rendering: the smaller of its JPEG and its PNG. The JPEG is made whole, which is
// quick at a rendering's size; the PNG only where the sample says it is the smaller.
EncodedPicture smallerOfJpegAndPng(const QImage& picture)
{
    const QImage rows = encoderRows(picture);
    QByteArray jpeg = encodeJpeg(rows, photoJpegQuality);
    const QImage pngSample = rowSample(rows, pngBandEvery);
    if (double(jpeg.size()) < estimate(encodePng(pngSample).size(), pngSample, rows))
        return {PictureFormat::Jpeg, std::move(jpeg), photoJpegQuality};
    QByteArray png = encodePng(rows);
    if (jpeg.size() < png.size())
        return {PictureFormat::Jpeg, std::move(jpeg), photoJpegQuality};
    return {PictureFormat::Png, std::move(png), 0};
}

} // namespace

EncodedPicture encodePicture(const QImage& picture, PictureSource source)
{
    if (picture.isNull())
        throw std::invalid_argument("There is no picture to encode.");
    if (source == PictureSource::Rendering && !hasTranslucentPixel(picture))
        return smallerOfJpegAndPng(picture);
    // No picture with fewer bytes than the saving asked for can save it.
    if (3.0 * picture.width() * picture.height() < leastJpegSaving || hasTranslucentPixel(picture))
        return png(picture);

    const QImage rows = encoderRows(picture);
    const QImage jpegSample = rowSample(rows, jpegBandEvery);
    const double jpegEstimate =
        estimate(encodeJpeg(jpegSample, photoJpegQuality).size(), jpegSample, rows);
    const QImage pngSample = rowSample(rows, pngBandEvery);
    const double pngEstimate = estimate(encodePng(pngSample).size(), pngSample, rows);
    const bool photograph = pngEstimate - jpegEstimate >= leastJpegSaving ||
                            (pngEstimate > mostPictureBytes && jpegEstimate < pngEstimate);
    if (!photograph)
        return png(rows);

    int quality = fittingQuality(jpegSample, rows, jpegEstimate);
    QByteArray jpeg = encodeJpeg(rows, quality);
    // Where the rows left out were harder than the sample, once more a step lower.
    if (jpeg.size() > mostPictureBytes && quality > lowestPhotoJpegQuality) {
        quality = std::max(lowestPhotoJpegQuality, quality - qualityStep);
        jpeg = encodeJpeg(rows, quality);
    }
    return {PictureFormat::Jpeg, std::move(jpeg), quality};
}

} // namespace vellomark::builtin
