#pragma once

#include <QByteArray>
#include <QImage>

namespace vellomark::builtin {

// The compression level that measured best on the 39 backgrounds (bench_builtin's
// encodeBackgrounds): level 1 is slower on the smooth ones and barely faster on the busy
// ones, and from level 3 on the time grows while the size barely shrinks.
inline constexpr int defaultPngCompressionLevel = 2;

// A lossless PNG of the picture, 8 bits a channel: greyscale when every pixel is grey,
// with alpha when some pixel is not opaque, RGB otherwise. Throws std::invalid_argument
// for a null picture and std::runtime_error when memory runs out.
QByteArray encodePng(const QImage& picture, int compressionLevel = defaultPngCompressionLevel);

// True when some pixel of the picture is not wholly opaque: its PNG keeps the alpha.
bool hasTranslucentPixel(const QImage& picture);

} // namespace vellomark::builtin
