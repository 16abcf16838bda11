#pragma once

#include <QSize>
#include <optional>

class QIODevice;

namespace vellomark::picture {

// The canvas libheif composes the primary picture of the HEIF file in `device` on, where
// that picture is a grid of tiles (as phones write them) or an overlay: the size the
// grid's or overlay's own header gives, which libheif 1.15 trusts without comparing it
// with the picture's. An invalid size for a picture of any other kind; none when the
// file's boxes cannot be followed that far. Reads from the device's start.
std::optional<QSize> heifCanvasSize(QIODevice& device);

} // namespace vellomark::picture
