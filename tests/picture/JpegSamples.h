#pragma once

// CMYK JPEGs, which Qt does not write, made with libjpeg as print software writes them:
// Adobe's marker, and the inks stored inverted (0 = full ink). Whoever includes this
// links libjpeg.

#include <QByteArray>
#include <QList>
#include <QSize>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace vellomark::testing {

// Ink of cyan, magenta, yellow and black, 0-255 each (255 = full ink).
struct Ink
{
    int c;
    int m;
    int y;
    int k;
};

// A CMYK JPEG of `size` in vertical bands of the inks, left to right.
inline QByteArray cmykJpeg(QSize size, const QList<Ink>& bands)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* memory = nullptr;
    unsigned long memorySize = 0;
    jpeg_mem_dest(&info, &memory, &memorySize);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    QByteArray row(size.width() * 4, '\0');
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < size.width(); ++x) {
            const Ink& ink = bands[x * bands.size() / size.width()];
            row[4 * x] = char(255 - ink.c);
            row[4 * x + 1] = char(255 - ink.m);
            row[4 * x + 2] = char(255 - ink.y);
            row[4 * x + 3] = char(255 - ink.k);
        }
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row.data())};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char*>(memory), qsizetype(memorySize));
    std::free(memory);
    return bytes;
}

} // namespace vellomark::testing
