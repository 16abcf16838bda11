#pragma once

#include "picture/FittedPicture.h"

#include <QSize>
#include <QString>

namespace vellomark::picture {

// The picture in the file at `path` (JPEG, PNG, BMP, GIF, WebP, TIFF or HEIC, whatever the
// file is named), upright by its orientation, in sRGB, decoded at the size that covers
// `target` and fitted to it as fitPicture does. Anything else is refused, naming the file
// and the cause: a missing, unreadable or not ordinary file, an unknown format, a damaged
// or cut-short file, a picture beyond the size limits, or one whose header claims more
// than the file can hold, the last two before anything is decoded.
FittedPicture loadPicture(const QString& path, QSize target);

} // namespace vellomark::picture
