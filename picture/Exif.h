#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QtGlobal>

namespace vellomark::picture {

// What a picture's EXIF data says about showing it: how to turn it upright, and where its
// embedded thumbnail is.
struct ExifFacts
{
    // 1-8 as cameras write it (TIFF tag 274); 1, as stored, where it is missing or invalid.
    int orientation = 1;
    // The thumbnail, a small JPEG in the second directory; null where there is none.
    QByteArrayView thumbnail;
};

// Reads EXIF data: a TIFF structure ("II*\0" or "MM\0*" and its directories), with or
// without the "Exif\0\0" that a JPEG's APP1 segment puts before it. Whatever lies outside
// `exif` or breaks the format is taken as missing. The thumbnail points into `exif`.
ExifFacts readExif(QByteArrayView exif);

// Whether the orientation turns the picture a quarter round (5 to 8): its stored width is
// its upright height.
constexpr bool turnsQuarter(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// The size a picture stored as `stored` has upright.
constexpr QSize uprightSize(QSize stored, int orientation)
{
    return turnsQuarter(orientation) ? stored.transposed() : stored;
}

// The picture turned and mirrored upright as the orientation says.
QImage turnedUpright(const QImage& picture, int orientation);

// The rectangle of the stored picture (of `stored` size) that is `upright` once the picture
// is turned upright.
QRect storedRect(QRect upright, QSize stored, int orientation);

} // namespace vellomark::picture
