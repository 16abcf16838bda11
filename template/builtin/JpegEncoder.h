#pragma once

#include <QByteArray>
#include <QImage>

namespace vellomark::builtin {

// A baseline JPEG of the picture at the quality (1 to 100), with the standard Huffman tables:
// greyscale when the picture is Format_Grayscale8, else colour with its chroma at half
// resolution each way. Alpha is dropped. Throws std::invalid_argument for a null picture
// and std::runtime_error when the JPEG library fails.
QByteArray encodeJpeg(const QImage& picture, int quality);

// How close the JPEG's pixels come to the picture's: the peak signal-to-noise ratio in dB
// over the red, green and blue channels of every pixel (infinite when they are the same).
// Decodes the JPEG a row at a time; throws std::runtime_error when it cannot, or when its
// size is not the picture's.
double jpegPsnr(const QByteArray& jpeg, const QImage& picture);

} // namespace vellomark::builtin
