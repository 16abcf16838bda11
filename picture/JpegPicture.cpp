#include "picture/JpegPicture.h"

#include "picture/Exif.h"
#include "picture/PictureFit.h"
#include "picture/PictureLimits.h"

#include <QColorSpace>
#include <QRect>
#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace vellomark::picture {

namespace {

constexpr int kExifMarker = JPEG_APP0 + 1;
constexpr int kIccMarker = JPEG_APP0 + 2;
constexpr int kRowsAtOnce = 16;

// libjpeg reports a failure by calling error_exit, which must not return: it jumps back to
// where the decoding began. Only plain data lives between the two.
struct Errors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpBack(j_common_ptr info)
{
    auto* errors = reinterpret_cast<Errors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings (a few extra bytes between markers, as some cameras write) do not stop the
// picture, as no viewer stops for them; they are not printed either.
void quiet(j_common_ptr, int) {}

// QImage's 32-bit pixels are 0xAARRGGBB words: B, G, R, A bytes in memory on a
// little-endian machine. libjpeg fills the alpha byte with 255.
constexpr J_COLOR_SPACE kPixelBytes =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// The EXIF segment's orientation; 1 where there is none.
int orientationOf(const jpeg_decompress_struct& info)
{
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker != kExifMarker)
            continue;
        const QByteArrayView data(reinterpret_cast<const char*>(marker->data),
                                  qsizetype(marker->data_length));
        if (data.startsWith(QByteArrayView("Exif\0\0", 6)))
            return readExif(data).orientation;
    }
    return 1;
}

// The decoding's state that outlives a jump back: kept out of the function that jumps.
struct Decoding
{
    jpeg_decompress_struct info;
    Errors errors;
    QImage stored; // the part decoded, as stored
    QByteArray profile;
    std::vector<unsigned char> rows;
    int orientation = 1;
};

enum class Outcome
{
    Decoded,
    Failed,
    NotRgb,
    TooLarge,
    Cancelled,
};

// The steps between setjmp and the end of the decoding: no object with a destructor is
// made here, so a jump back skips nothing but libjpeg's own state.
Outcome decode(Decoding& d, QByteArrayView jpeg, QSize target, qint64 decoderBytes,
               const std::function<bool()>& cancelled, QString& problem)
{
    jpeg_decompress_struct& info = d.info;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_save_markers(&info, kExifMarker, 0xffff);
    jpeg_save_markers(&info, kIccMarker, 0xffff);
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
        return Outcome::NotRgb;
    d.orientation = orientationOf(info);
    const QSize stored(int(info.image_width), int(info.image_height));
    const int eighths = jpegScaleEighths(uprightSize(stored, d.orientation), target);
    info.scale_num = unsigned(eighths);
    info.scale_denom = 8;
    info.out_color_space = kPixelBytes;
    jpeg_calc_output_dimensions(&info);

    // The part the slide shows, in the scaled picture upright, then as stored.
    const QSize scaled(int(info.output_width), int(info.output_height));
    const QRect upright = centredCrop(uprightSize(scaled, d.orientation), target);
    const QRect part = storedRect(upright, scaled, d.orientation);
    if (const QString tooLarge =
            memoryProblem(stored, decoderBytes + qint64(part.width()) * part.height() * 4 * 2);
        !tooLarge.isEmpty()) {
        problem = tooLarge;
        return Outcome::TooLarge;
    }
    d.stored = QImage(part.size(), QImage::Format_RGB32);
    if (d.stored.isNull()) {
        problem = u"there is not enough memory to read it"_s;
        return Outcome::TooLarge;
    }

    jpeg_start_decompress(&info);
    // libjpeg decodes whole blocks: the columns from the block boundary left of the part.
    auto left = JDIMENSION(part.x());
    auto width = JDIMENSION(part.width());
    if (width < info.output_width)
        jpeg_crop_scanline(&info, &left, &width);
    const int skipColumns = part.x() - int(left);
    d.rows.resize(std::size_t(info.output_width) * 4 * kRowsAtOnce);
    JSAMPROW pointers[kRowsAtOnce];
    for (int i = 0; i < kRowsAtOnce; ++i)
        pointers[i] = d.rows.data() + std::size_t(i) * info.output_width * 4;

    if (part.y() > 0)
        jpeg_skip_scanlines(&info, JDIMENSION(part.y()));
    int row = 0;
    while (row < part.height()) {
        if (cancelled && cancelled())
            return Outcome::Cancelled;
        const auto wanted = JDIMENSION(std::min(kRowsAtOnce, part.height() - row));
        const int got = int(jpeg_read_scanlines(&info, pointers, wanted));
        if (got == 0) {
            problem = u"it is damaged or cut short (libjpeg gave no more rows)"_s;
            return Outcome::Failed;
        }
        for (int i = 0; i < got; ++i, ++row)
            std::memcpy(d.stored.scanLine(row), pointers[i] + std::size_t(skipColumns) * 4,
                        std::size_t(part.width()) * 4);
    }

    JOCTET* icc = nullptr;
    unsigned int iccSize = 0;
    if (jpeg_read_icc_profile(&info, &icc, &iccSize) && icc) {
        d.profile = QByteArray(reinterpret_cast<const char*>(icc), qsizetype(iccSize));
        std::free(icc);
    }
    return Outcome::Decoded;
}

} // namespace

int jpegScaleEighths(QSize upright, QSize target)
{
    if (upright.isEmpty() || target.isEmpty())
        return 8;
    const QSize crop = centredCrop(upright, target).size();
    for (int eighths = 1; eighths < 8; ++eighths) {
        // libjpeg's scaled size rounds up; what is kept of it is at least this.
        if (qint64(crop.width()) * eighths / 8 >= target.width() &&
            qint64(crop.height()) * eighths / 8 >= target.height())
            return eighths;
    }
    return 8;
}

JpegDecoding readJpegPicture(QByteArrayView jpeg, QSize target, qint64 decoderBytes,
                             const std::function<bool()>& cancelled)
{
    Decoding d;
    QString problem;
    d.info.err = jpeg_std_error(&d.errors.manager);
    d.errors.manager.error_exit = jumpBack;
    d.errors.manager.emit_message = quiet;
    d.errors.message[0] = '\0';
    Outcome outcome = Outcome::Failed;
    if (setjmp(d.errors.jump)) {
        problem = u"it is damaged or cut short (libjpeg: %1)"_s.arg(
            QString::fromLocal8Bit(d.errors.message));
        outcome = Outcome::Failed;
    } else {
        jpeg_create_decompress(&d.info);
        outcome = decode(d, jpeg, target, decoderBytes, cancelled, problem);
    }
    jpeg_destroy_decompress(&d.info);

    JpegDecoding result;
    switch (outcome) {
    case Outcome::NotRgb:
        result.notRgb = true;
        return result;
    case Outcome::Cancelled:
        result.cancelled = true;
        return result;
    case Outcome::Failed:
    case Outcome::TooLarge:
        result.problem = problem;
        return result;
    case Outcome::Decoded:
        break;
    }
    QImage upright = turnedUpright(d.stored, d.orientation);
    d.stored = QImage();
    if (upright.isNull()) {
        result.problem = u"there is not enough memory to turn it upright"_s;
        return result;
    }
    if (!d.profile.isEmpty())
        upright.setColorSpace(QColorSpace::fromIccProfile(d.profile));
    result.image = std::move(upright);
    return result;
}

} // namespace vellomark::picture
