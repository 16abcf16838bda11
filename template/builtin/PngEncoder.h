#pragma once

#include <QByteArray>
#include <QImage>

namespace vellomark::builtin {

// The compression level that measured best for busy pictures: the size barely shrinks
// at higher levels while the time doubles.
inline constexpr int defaultPngCompressionLevel = 1;

// A lossless PNG of the picture, 8 bits a channel: greyscale when every pixel is grey,
// with alpha when some pixel is not opaque, RGB otherwise. Throws std::invalid_argument
// for a null picture and std::runtime_error when memory runs out.
QByteArray encodePng(const QImage& picture, int compressionLevel = defaultPngCompressionLevel);

} // namespace vellomark::builtin
