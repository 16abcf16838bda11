#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

namespace vellomark::picture {

// A decoded picture, or why there is none (the end of a sentence about the file).
struct DecodedPicture
{
    QImage image;
    QString problem;
};

// The primary picture of the HEIF file in `device`, upright (its rotation, mirroring and
// crop applied) and tagged with its colour space (ICC or nclx): an opaque 8-bit picture
// comes as RGB32, any other with any alpha not yet composed. A picture beyond the size
// limits is refused before it is decoded. Loads libheif on the first call.
DecodedPicture readHeifPicture(QIODevice& device);

// The thumbnail that the HEIF file in `device` carries for its primary picture (phones
// write one of a few hundred pixels), upright as the picture is, with the primary
// picture's upright size; a null image where there is none, or none that can be read
// quickly (larger than kMostThumbnailSide a side). Loads libheif on the first call.
struct HeifThumbnail
{
    QImage image;
    QSize pictureSize;
};
inline constexpr int kMostThumbnailSide = 1024;
HeifThumbnail readHeifThumbnail(QIODevice& device);

} // namespace vellomark::picture
