#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

class QIODevice;

namespace vellomark::picture {

// How many eighths of its size libjpeg decodes a picture at (its DCT scaling, M/8) so that
// the part a slide of `target` shows keeps at least the target's pixels: the fewest that
// do, so the least is decoded; all eight where even they do not. `upright` is the
// picture's size as it is shown.
int jpegScaleEighths(QSize upright, QSize target);

// The size of the part of a picture of `upright` size that a slide keeps once it is decoded
// at jpegScaleEighths: a part of the target's proportions. It is not scaled again: it
// covers the target by less than one eighth of the picture more (at most 2 % more on a
// side for a 16:9 slide from a 24-megapixel camera), and scaling it to the target exactly
// would cost more than its decoding saves.
QSize jpegFittedSize(QSize upright, QSize target);

// A JPEG decoded for a slide, or why it is not.
struct JpegDecoding
{
    // The whole picture upright by its EXIF orientation, opaque RGB32 tagged with its colour
    // space (its ICC profile; none where it has none), scaled by jpegScaleEighths: the part
    // a slide keeps of it is chosen afterwards, where its subject is.
    QImage image;
    QString problem;
    // A JPEG whose colours libjpeg does not turn into RGB (CMYK and YCCK, as print software
    // writes them): another reader has to take it.
    bool notRgb = false;
    bool cancelled = false;
};

// Decodes the JPEG in `device` (from its current position, read as it is needed) already
// scaled by jpegScaleEighths. `decoderBytes` is what libjpeg holds besides
// the picture (a progressive JPEG's coefficients); a decoding that would take more than a
// picture may is refused before it starts. `cancelled` is asked between rows.
JpegDecoding readJpegPicture(QIODevice& device, QSize target, qint64 decoderBytes = 0,
                             const std::function<bool()>& cancelled = {});
// The same for a JPEG in memory.
JpegDecoding readJpegPicture(QByteArrayView jpeg, QSize target, qint64 decoderBytes = 0,
                             const std::function<bool()>& cancelled = {});

} // namespace vellomark::picture
