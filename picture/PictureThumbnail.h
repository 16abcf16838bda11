#pragma once

#include <QImage>
#include <QSize>

class QIODevice;

namespace vellomark::picture {

// The small picture that a photograph's file carries besides the picture itself, to show
// while the picture decodes: a camera's EXIF thumbnail in a JPEG, a phone's thumbnail in a
// HEIC. Upright, opaque RGB32 in sRGB, of the target's proportions and scaled to the size
// that loadPicture gives the picture itself. Null where the file carries none, or none
// that can be read at once. Reads from the device's start; loads libheif for a HEIC file.
QImage pictureThumbnail(QIODevice& device, QSize target);

} // namespace vellomark::picture
