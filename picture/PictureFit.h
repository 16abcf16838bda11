#pragma once

#include "picture/FittedPicture.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace vellomark::picture {

// The picture (of any size and format Qt holds) fitted to a slide whose background shows
// `target` pixels: within the size limits, transparency composed on white, converted to
// sRGB from its colour space, scaled to cover the target but never enlarged, and cropped
// around its centre to the target's proportions. `sourceName` is what a refusal calls it.
FittedPicture fitPicture(const QImage& picture, QSize target, const QString& sourceName);

// The picture cropped around its centre to `proportions` when its own differ from them by
// more than 1 %; otherwise the picture itself.
QImage cropToProportions(const QImage& picture, QSize proportions);

// The largest rectangle of `target`'s proportions centred in a picture of `size`.
QRect centredCrop(QSize size, QSize target);

// The size a picture of `size` is fitted to: the target when the picture covers it, else
// the centred crop at the picture's own scale.
QSize fittedSize(QSize size, QSize target);

// The size a picture of `size` is scaled to so that it covers `target` with no pixel to
// spare in one direction; the picture's own size when that would enlarge it.
QSize coveringSize(QSize size, QSize target);

// The decoded picture (upright, of any size) finished as fitPicture promises, without the
// size limits: the readers have checked those before decoding.
QImage finishPicture(QImage picture, QSize target);

// The decoded picture (upright, of any size) framed for the slide: scaled to cover the
// target (never enlarged; kept at its own scale where `rescale` is false, as a JPEG decoded
// already scaled is), finished in colour, and cropped to the target's proportions around its
// subject. A null picture when memory runs out.
FittedPicture framePicture(QImage picture, QSize target, bool rescale = true);

} // namespace vellomark::picture
