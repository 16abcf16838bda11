#include "template/builtin/JpegEncoder.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <jpeglib.h>
#include <limits>
#include <stdexcept>
#include <string>

namespace vellomark::builtin {

namespace {

// The library reports a failure by calling error_exit, which must not return: it jumps back
// to where the work began. No object with a destructor lives between the two, so nothing
// is skipped but the library's own state, which jpeg_destroy_* frees.
struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpBack(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// A damaged stream only warns (and decodes as grey); here it must fail.
void warningIsFailure(j_common_ptr info, int level)
{
    if (level < 0)
        jumpBack(info);
}

void useErrors(JpegErrors& errors, jpeg_error_mgr*& slot)
{
    slot = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpBack;
    errors.manager.emit_message = warningIsFailure;
    errors.message[0] = '\0';
}

// QImage's 32-bit pixels are 0xAARRGGBB words: B, G, R, X bytes in memory on a
// little-endian machine.
constexpr J_COLOR_SPACE pixelBytes =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// The picture as rows the library reads directly: one byte a pixel, or 32-bit pixels.
QImage rowsFor(const QImage& picture)
{
    if (picture.format() == QImage::Format_Grayscale8 || picture.format() == QImage::Format_RGB32)
        return picture;
    return picture.convertToFormat(QImage::Format_RGB32);
}

constexpr int rowsAtOnce = 16;

// Compresses into memory the library allocates (*out, freed by the caller); false with
// the library's message in `errors` when it fails.
bool compress(const QImage& rows, int quality, JpegErrors& errors, unsigned char** out,
              unsigned long* size)
{
    jpeg_compress_struct info;
    useErrors(errors, info.err);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    const bool grey = rows.format() == QImage::Format_Grayscale8;
    info.image_width = JDIMENSION(rows.width());
    info.image_height = JDIMENSION(rows.height());
    info.input_components = grey ? 1 : 4;
    info.in_color_space = grey ? JCS_GRAYSCALE : pixelBytes;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // The standard Huffman tables: tables of the picture's own would save 1.5 % of a
    // photograph's bytes for a second pass over it that takes twice as long.
    jpeg_start_compress(&info, TRUE);
    JSAMPROW pointers[rowsAtOnce];
    while (info.next_scanline < info.image_height) {
        const int first = int(info.next_scanline);
        const int count = std::min(rowsAtOnce, rows.height() - first);
        for (int i = 0; i < count; ++i)
            pointers[i] = const_cast<JSAMPLE*>(rows.constScanLine(first + i));
        jpeg_write_scanlines(&info, pointers, JDIMENSION(count));
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Decodes the JPEG a few rows at a time and adds up the squared differences of its red,
// green and blue (or grey) values to the picture's; false with a message when it fails.
bool compare(const QByteArray& jpeg, const QImage& rows, JpegErrors& errors,
             std::uint64_t& squaredError)
{
    jpeg_decompress_struct info;
    useErrors(errors, info.err);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    const bool grey = rows.format() == QImage::Format_Grayscale8;
    info.out_color_space = grey ? JCS_GRAYSCALE : pixelBytes;
    jpeg_start_decompress(&info);
    if (info.output_width != JDIMENSION(rows.width()) ||
        info.output_height != JDIMENSION(rows.height())) {
        std::snprintf(errors.message, sizeof errors.message,
                      "the JPEG is %u x %u pixels, the picture %d x %d", info.output_width,
                      info.output_height, rows.width(), rows.height());
        jpeg_destroy_decompress(&info);
        return false;
    }
    const int channels = grey ? 1 : 4;
    // In the library's own memory, which jpeg_destroy_decompress frees on every path.
    JSAMPARRAY decoded =
        (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                  JDIMENSION(rows.width() * channels), JDIMENSION(rowsAtOnce));
    std::uint64_t sum = 0;
    while (info.output_scanline < info.output_height) {
        const int first = int(info.output_scanline);
        const int count = int(jpeg_read_scanlines(&info, decoded, JDIMENSION(rowsAtOnce)));
        for (int i = 0; i < count; ++i) {
            const JSAMPLE* mine = decoded[i];
            const uchar* theirs = rows.constScanLine(first + i);
            if (channels == 1) {
                for (int x = 0; x < rows.width(); ++x) {
                    const int d = int(mine[x]) - int(theirs[x]);
                    sum += std::uint64_t(d * d);
                }
                continue;
            }
            // The colour bytes of each 32-bit pixel: all but the unused one.
            const int colour = pixelBytes == JCS_EXT_BGRX ? 0 : 1;
            std::uint64_t rowSum = 0;
            for (int x = 0; x < rows.width(); ++x) {
                const JSAMPLE* a = mine + 4 * x + colour;
                const uchar* b = theirs + 4 * x + colour;
                const int d0 = int(a[0]) - int(b[0]), d1 = int(a[1]) - int(b[1]),
                          d2 = int(a[2]) - int(b[2]);
                rowSum += std::uint64_t(d0 * d0 + d1 * d1 + d2 * d2);
            }
            sum += rowSum;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    squaredError = sum;
    return true;
}

} // namespace

QByteArray encodeJpeg(const QImage& picture, int quality)
{
    if (picture.isNull())
        throw std::invalid_argument("There is no picture to encode.");
    const QImage rows = rowsFor(picture);
    JpegErrors errors;
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool done = compress(rows, std::clamp(quality, 1, 100), errors, &out, &size);
    QByteArray jpeg;
    if (done)
        jpeg = QByteArray(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    if (!done)
        throw std::runtime_error(std::string("The picture could not be compressed as JPEG: ") +
                                 errors.message);
    return jpeg;
}

double jpegPsnr(const QByteArray& jpeg, const QImage& picture)
{
    const QImage rows = rowsFor(picture);
    JpegErrors errors;
    std::uint64_t squaredError = 0;
    if (!compare(jpeg, rows, errors, squaredError))
        throw std::runtime_error(std::string("The JPEG could not be read back: ") + errors.message);
    if (squaredError == 0)
        return std::numeric_limits<double>::infinity();
    const double values =
        double(rows.width()) * rows.height() * (rows.format() == QImage::Format_Grayscale8 ? 1 : 3);
    return 10.0 * std::log10(255.0 * 255.0 * values / double(squaredError));
}

} // namespace vellomark::builtin
