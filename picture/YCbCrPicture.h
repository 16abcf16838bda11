#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

namespace vellomark::picture {

// The 8-bit planes of a YCbCr 4:2:0 picture: chroma at half the resolution each way.
struct YCbCr420Planes
{
    QSize size;
    const uchar* y = nullptr;
    int yStride = 0;
    const uchar* cb = nullptr;
    int cbStride = 0;
    const uchar* cr = nullptr;
    int crStride = 0;
};

// The `area` of the picture as opaque RGB32, as libheif 1.15 converts HEIC pictures: BT.601
// at full range whatever their nclx profile names, each pixel with the chroma of its 2 x 2
// block. Null when there is not enough memory.
QImage rgbFromYCbCr420(const YCbCr420Planes& planes, QRect area);

} // namespace vellomark::picture
