#include "template/builtin/PictureEncoder.h"

#include "template/builtin/JpegEncoder.h"
#include "template/builtin/PngEncoder.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace vellomark::builtin {

namespace {

// A lossy copy must save at least this much to be chosen. Below it, a template opens, saves
// and travels as quickly either way, and the picture's own pixels are worth more: the 39
// backgrounds' PNGs take at most 650 kB, a photograph's on a 16:9 slide 7 to 10 MB.
constexpr double leastJpegSaving = 1024.0 * 1024.0;

// A lossy copy must be worth it: JPEG is chosen only where it takes at most this share of
// the PNG's bytes.
constexpr double jpegShareOfPng = 0.7;

// The samples: bands of 16 rows (the height of a JPEG's colour blocks, so no block spans
// two bands), spread over the picture's height. The JPEG's quality is tried on one band in
// every eight; the PNG, which takes longer to make, is measured on one in sixteen.
constexpr int bandRows = 16;
constexpr int jpegBandEvery = 8;
constexpr int pngBandEvery = 16;

// The sample's quality must reach a little more than the whole picture has to, since the
// rows left out may be harder.
constexpr double sampleMargin = 0.25;

constexpr int firstQuality = 90;
constexpr int lowestQuality = 60;
constexpr int highestQuality = 97;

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
        for (int r = 0; r < bandRows; ++r)
            std::memcpy(sample.scanLine(i * bandRows + r), rows.constScanLine(band * bandRows + r),
                        size_t(rowBytes));
    }
    return sample;
}

struct Trial
{
    int quality = 0;
    qsizetype size = 0;
};

// The lowest quality (in steps of two) whose JPEG of the sample reaches the ratio, starting
// near 90 and stepping the way the first try points; none when even the highest does not.
std::optional<Trial> sampleQuality(const QImage& sample)
{
    const double target = minimumJpegPsnr + sampleMargin;
    const auto tryQuality = [&](int quality, Trial& trial) {
        const QByteArray jpeg = encodeJpeg(sample, quality);
        trial = {quality, jpeg.size()};
        return jpegPsnr(jpeg, sample) >= target;
    };
    Trial trial;
    if (tryQuality(firstQuality, trial)) {
        Trial best = trial;
        for (int step : {8, 4, 2}) {
            if (best.quality - step >= lowestQuality && tryQuality(best.quality - step, trial))
                best = trial;
        }
        return best;
    }
    for (int quality = firstQuality + 3; quality <= highestQuality; quality += 3) {
        if (tryQuality(quality, trial))
            return trial;
    }
    return std::nullopt;
}

EncodedPicture png(const QImage& picture)
{
    return {PictureFormat::Png, encodePng(picture), 0};
}

} // namespace

EncodedPicture encodePicture(const QImage& picture)
{
    if (picture.isNull())
        throw std::invalid_argument("There is no picture to encode.");
    // No picture with fewer bytes than the saving asked for can save it.
    if (3.0 * picture.width() * picture.height() < leastJpegSaving || hasTranslucentPixel(picture))
        return png(picture);

    // What the samples' files take, in proportion to the whole picture.
    const QImage rows = encoderRows(picture);
    const QImage pngSample = rowSample(rows, pngBandEvery);
    const double pngEstimate =
        double(encodePng(pngSample).size()) * rows.height() / pngSample.height();
    if (pngEstimate < leastJpegSaving)
        return png(rows);
    const QImage jpegSample = rowSample(rows, jpegBandEvery);
    const std::optional<Trial> trial = sampleQuality(jpegSample);
    if (!trial)
        return png(rows);
    const double jpegEstimate = double(trial->size) * rows.height() / jpegSample.height();
    if (jpegEstimate > jpegShareOfPng * pngEstimate || pngEstimate - jpegEstimate < leastJpegSaving)
        return png(rows);

    // The whole picture is checked too; a few more steps of quality where the sample missed
    // something harder.
    for (int quality = trial->quality; quality <= highestQuality + 2; quality += 2) {
        QByteArray jpeg = encodeJpeg(rows, quality);
        if (jpegPsnr(jpeg, rows) >= minimumJpegPsnr)
            return {PictureFormat::Jpeg, std::move(jpeg), quality};
    }
    return png(rows);
}

} // namespace vellomark::builtin
