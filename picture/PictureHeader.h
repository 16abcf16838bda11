#pragma once

#include "picture/PictureKind.h"

#include <QSize>
#include <QtGlobal>

class QIODevice;

namespace vellomark::picture {

// What a picture file's header and structure claim, read before anything is decoded.
struct PictureHeader
{
    QSize size;              // invalid where the header was not read here (Qt reads it)
    bool damaged = false;    // broken in a way its decoder refuses
    bool cutShort = false;   // the file ends before the picture's data does
    qint64 leastBytes = 0;   // the smallest file that can hold a picture of this size
    qint64 decoderBytes = 0; // memory the decoder holds besides the decoded picture
    // How to turn the picture upright, from EXIF data that Qt's reader for the format does
    // not look at (a PNG's eXIf chunk, a WebP's EXIF chunk): 1-8 as cameras write it.
    int orientation = 1;
};

// The header of a JPEG, PNG, BMP or GIF file in `device`, from its start, and a WebP's
// orientation; other formats get an empty header, and the device is left anywhere.
PictureHeader readPictureHeader(PictureKind kind, QIODevice& device);

} // namespace vellomark::picture
