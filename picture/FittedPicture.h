#pragma once

#include "core/SlideShape.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <vector>

namespace vellomark::picture {

// What a slide shows of its background at 220 pixels per inch: 13.333 x 7.5 inches (16:9)
// and 10 x 7.5 inches (4:3). More pixels would only make the template larger.
inline constexpr QSize kTarget16x9 = slidePixels(SlideShape::Widescreen); // 2933 x 1650
inline constexpr QSize kTarget4x3 = slidePixels(SlideShape::Standard);    // 2200 x 1650

// A picture fitted to a slide, or why there is none.
struct FittedPicture
{
    // Opaque (Format_RGB32), in sRGB, of the target's proportions and at most its size (a
    // JPEG's by less than one step of its decoder's scaling more); null when the picture was
    // refused.
    QImage image;
    // Empty, or one sentence naming the picture and the cause:
    // Cannot use the picture "/home/a/x.jpg": the file is empty
    QString error;
    // The picture before its crop: upright, in sRGB, covering the target in both directions;
    // where in it `image` was taken (to keep its subject: its faces, else its salient part,
    // else its centre); and its faces, as shares of it. `image` shares `whole`'s pixels: it
    // is `whole` itself where the picture already has the target's proportions.
    QImage whole;
    QRect crop;
    std::vector<QRectF> faces;

    bool ok() const { return error.isEmpty(); }
};

// A refusal of the picture called `sourceName` (a path, shown with native separators).
FittedPicture refusedPicture(const QString& sourceName, const QString& cause);

} // namespace vellomark::picture
