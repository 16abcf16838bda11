#pragma once

#include <QByteArray>
#include <QImage>

namespace vellomark::builtin {

enum class PictureFormat
{
    Png,
    Jpeg
};

// The least peak signal-to-noise ratio, over red, green and blue, at which a JPEG passes for
// the picture: no difference shows at the size a slide shows it.
inline constexpr double minimumJpegPsnr = 40.0;

struct EncodedPicture
{
    PictureFormat format = PictureFormat::Png;
    QByteArray data;
    int jpegQuality = 0; // the JPEG's quality; 0 for a PNG
};

// The picture as the package stores it: a JPEG of at least minimumJpegPsnr where that takes
// at most 70 % of the PNG's bytes and saves a megabyte or more (photographs), else a lossless
// PNG (drawings, flat colour, gradients, the backgrounds, small pictures, pictures with
// transparency). Decided on a sample of the picture's rows, so that only the chosen file is
// made whole. Throws as encodePng and encodeJpeg do.
EncodedPicture encodePicture(const QImage& picture);

} // namespace vellomark::builtin
