#pragma once

#include <QByteArray>
#include <QImage>

namespace vellomark::builtin {

enum class PictureFormat
{
    Png,
    Jpeg
};

// The JPEG quality of a photograph in the package: PowerPoint's own when it compresses a
// picture (90, with the colour at half resolution each way). On a slide seen whole it
// keeps a photograph's structure (bench/photo-quality.py measures it on real photographs).
inline constexpr int photoJpegQuality = 90;
// A photograph whose JPEG at that quality would not leave a 16:9 template within 1.5 MB
// gets a lower quality, in steps of 5, down to this. The real photographs measured fit
// by 80; only noise that no camera makes goes lower.
inline constexpr int lowestPhotoJpegQuality = 50;
// What the picture may take of a template of 1.5 MB: the rest of the template takes
// about 30 kB.
inline constexpr qsizetype mostPictureBytes = 1'440'000;

// Where a picture's pixels come from. A person's picture and the backgrounds are kept as
// they are wherever they fit; a rendering the program made of them (the content layouts'
// blurred, darkened or split backdrop) has no pixels of its own to keep.
enum class PictureSource
{
    Own,
    Rendering
};

struct EncodedPicture
{
    PictureFormat format = PictureFormat::Png;
    QByteArray data;
    int jpegQuality = 0; // the JPEG's quality; 0 for a PNG
};

// The picture as the package stores it: a photograph as a JPEG of photoJpegQuality (lower
// where it would take more than mostPictureBytes), and as a lossless PNG what PNG stores
// well: drawings, flat colour, screenshots, smooth gradients, the backgrounds, small
// pictures, pictures with transparency. A picture is a photograph when its PNG would take
// a megabyte more than its JPEG, or more than mostPictureBytes. Decided on a sample of the
// picture's rows, so that only the file chosen is made whole, once (twice where the
// sample misjudged the JPEG's size). A rendering goes in as a JPEG of photoJpegQuality
// whenever that takes fewer bytes than its PNG, however small both are. Throws as
// encodePng and encodeJpeg do.
EncodedPicture encodePicture(const QImage& picture, PictureSource source = PictureSource::Own);

} // namespace vellomark::builtin
