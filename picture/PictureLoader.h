#pragma once

#include "picture/FittedPicture.h"

#include <QSize>
#include <QString>
#include <functional>

class QIODevice;

namespace vellomark::picture {

// The picture in the file at `path` (JPEG, PNG, BMP, GIF, WebP, TIFF or HEIC, whatever the
// file is named), upright by its orientation, in sRGB, decoded at the size that covers
// `target` and fitted to it as fitPicture does; a JPEG only as its decoder scales it
// (jpegFittedSize), a little larger than the target where it has more pixels. Anything else is
// refused, naming the file and the cause: a missing, unreadable or not ordinary file, an unknown
// format, a damaged or cut-short file, a picture beyond the size limits, or one whose header claims
// more than the file can hold, the last two before anything is decoded.
FittedPicture loadPicture(const QString& path, QSize target);

// The same for a picture's bytes in `device` (a pasted or dropped picture, as its
// application encoded it), under the limits of a file; a refusal calls it `name`.
// `cancelled` is asked now and then while a large picture decodes; a cancelled load gives a
// null picture without a refusal.
FittedPicture loadPicture(QIODevice& device, const QString& name, QSize target,
                          const std::function<bool()>& cancelled = {});

} // namespace vellomark::picture
