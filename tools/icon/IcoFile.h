// Writes Windows .ico files: a directory of images, each stored either as a
// DIB (BITMAPINFOHEADER, bottom-up pixels, then the 1-bit AND mask) or as PNG.
#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

namespace icon {

struct IcoImage
{
    enum class Storage
    {
        Dib24,
        Dib32,
        Png
    };
    QImage image; // at most 256 x 256
    Storage storage;
};

QByteArray icoFile(const std::vector<IcoImage>& images);

} // namespace icon
