#pragma once

#include <QImage>
#include <QString>

class QIODevice;

namespace vellomark::picture {

// A decoded picture, or why there is none (the end of a sentence about the file).
struct DecodedPicture
{
    QImage image;
    QString problem;
};

// The primary picture of the HEIF file in `device`: upright (its rotation, mirroring and
// crop applied), tagged with its colour space (ICC or nclx), any alpha not yet composed.
// A picture beyond the size limits is refused before it is decoded. Loads libheif on the
// first call.
DecodedPicture readHeifPicture(QIODevice& device);

} // namespace vellomark::picture
