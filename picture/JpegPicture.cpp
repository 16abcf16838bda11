#include "picture/JpegPicture.h"

#include "core/LargeMemory.h"
#include "picture/Exif.h"
#include "picture/PictureFit.h"
#include "picture/PictureLimits.h"

#include <QBuffer>
#include <QColorSpace>
#include <QRect>
#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>
#include <memory>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// libjpeg reads the file through this, a buffer at a time: no more of it is held.
struct DeviceSource
{
    jpeg_source_mgr manager;
    QIODevice* device;
    JOCTET buffer[64 * 1024];
    JOCTET end[2]; // what a file that stops short ends with, as libjpeg's own sources do
};

void startReading(j_decompress_ptr) {}

boolean fillBuffer(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<DeviceSource*>(info->src);
    const qint64 got =
        source->device->read(reinterpret_cast<char*>(source->buffer), sizeof source->buffer);
    if (got <= 0) {
        // An end-of-picture marker in place of what is missing; libjpeg warns.
        WARNMS(info, JWRN_JPEG_EOF);
        source->end[0] = 0xff;
        source->end[1] = JPEG_EOI;
        source->manager.next_input_byte = source->end;
        source->manager.bytes_in_buffer = 2;
        return TRUE;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = std::size_t(got);
    return TRUE;
}

void skipBytes(j_decompress_ptr info, long count)
{
    jpeg_source_mgr& manager = *info->src;
    while (count > long(manager.bytes_in_buffer)) {
        count -= long(manager.bytes_in_buffer);
        (void)fillBuffer(info);
    }
    if (count > 0) {
        manager.next_input_byte += count;
        manager.bytes_in_buffer -= std::size_t(count);
    }
}

void stopReading(j_decompress_ptr) {}

void readFrom(jpeg_decompress_struct& info, DeviceSource& source, QIODevice& device)
{
    source.device = &device;
    source.manager.init_source = startReading;
    source.manager.fill_input_buffer = fillBuffer;
    source.manager.skip_input_data = skipBytes;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = stopReading;
    source.manager.next_input_byte = nullptr;
    source.manager.bytes_in_buffer = 0;
    info.src = &source.manager;
}

// The decoding's state that outlives a jump back: kept out of the function that jumps.
struct Decoding
{
    jpeg_decompress_struct info;
    Errors errors;
    DeviceSource source;
    QImage upright; // the part decoded, turned upright as it is decoded
    QByteArray profile;
    std::vector<unsigned char> rows;
    int orientation = 1;
};

// Puts `count` rows of the part as stored, from its row `first` on, where they stand in the
// picture upright: a row as stored is a row or a column upright. Going along a stored row,
// each step writes the same few neighbouring pixels of one upright row, one cache line.
void placeUpright(const JSAMPROW* rows, int count, int first, int skipColumns, QSize part,
                  int orientation, QImage& upright)
{
    const int w = part.width();
    const int h = part.height();
    const auto pixels = [&](int r) {
        return reinterpret_cast<const quint32*>(rows[r]) + skipColumns;
    };
    // The picture's own pixels, taken once: scanLine() would ask each time whether to copy.
    uchar* const bits = upright.bits();
    const qsizetype stride = upright.bytesPerLine();
    const auto line = [&](int y) {
        return reinterpret_cast<quint32*>(bits + y * stride);
    };
    if (!turnsQuarter(orientation)) {
        const bool mirrored = orientation == 2 || orientation == 3;
        const bool flipped = orientation == 3 || orientation == 4;
        for (int r = 0; r < count; ++r) {
            const int y = first + r;
            quint32* to = line(flipped ? h - 1 - y : y);
            const quint32* from = pixels(r);
            if (!mirrored) {
                std::memcpy(to, from, std::size_t(w) * 4);
                continue;
            }
            for (int x = 0; x < w; ++x)
                to[w - 1 - x] = from[x];
        }
        return;
    }
    // A stored row becomes an upright column: from the left (5, 8) or the right (6, 7), its
    // pixels going down (5, 6) or up (7, 8). The rows' pixels at one column make a run of
    // neighbours in one upright row.
    const bool fromRight = orientation == 6 || orientation == 7;
    const bool upwards = orientation == 7 || orientation == 8;
    // The stored rows in the order their pixels go along an upright row.
    const quint32* from[kRowsAtOnce];
    for (int r = 0; r < count; ++r)
        from[fromRight ? count - 1 - r : r] = pixels(r);
    const int runStart = fromRight ? h - first - count : first;
    const auto to = [&](int x) {
        return line(upwards ? w - 1 - x : x) + runStart;
    };
    int x = 0;
#ifdef __SSE2__
    // Four stored rows by four columns at a time, turned in registers: four reads and four
    // writes of four pixels each, in place of sixteen of one.
    const int whole = count - count % 4;
    if (whole > 0) {
        for (; x + 4 <= w; x += 4) {
            quint32* const lines[4] = {to(x), to(x + 1), to(x + 2), to(x + 3)};
            for (int r = 0; r < whole; r += 4) {
                const auto load = [&](int i) {
                    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from[r + i] + x));
                };
                const __m128i a = load(0), b = load(1), c = load(2), d = load(3);
                const __m128i ab0 = _mm_unpacklo_epi32(a, b), cd0 = _mm_unpacklo_epi32(c, d);
                const __m128i ab1 = _mm_unpackhi_epi32(a, b), cd1 = _mm_unpackhi_epi32(c, d);
                const auto store = [&](int i, __m128i value) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(lines[i] + r), value);
                };
                store(0, _mm_unpacklo_epi64(ab0, cd0));
                store(1, _mm_unpackhi_epi64(ab0, cd0));
                store(2, _mm_unpacklo_epi64(ab1, cd1));
                store(3, _mm_unpackhi_epi64(ab1, cd1));
            }
            for (int i = 0; i < 4; ++i) {
                for (int r = whole; r < count; ++r)
                    lines[i][r] = from[r][x + i];
            }
        }
    }
#endif
    for (; x < w; ++x) {
        quint32* const run = to(x);
        for (int r = 0; r < count; ++r)
            run[r] = from[r][x];
    }
}

// A picture for the decoder to write into, on large pages where the system has them: a
// quarter turn writes each decoded row down a column, so on small pages nearly every
// pixel it writes lands on another page. Null when there is not enough memory.
QImage largeImage(QSize size)
{
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    uchar* data = nullptr;
    try {
        data =
            allocateLargeBuffer(std::size_t(bytesPerLine) * std::size_t(size.height())).release();
    } catch (const std::bad_alloc&) {
        return {};
    }
    const auto release = [](void* bits) {
        LargeBufferDeleter()(static_cast<std::uint8_t*>(bits));
    };
    QImage image(data, size.width(), size.height(), bytesPerLine, QImage::Format_RGB32, release,
                 data);
    if (image.isNull())
        release(data);
    return image;
}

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
Outcome decode(Decoding& d, QIODevice& device, QSize target, qint64 decoderBytes,
               const std::function<bool()>& cancelled, QString& problem)
{
    jpeg_decompress_struct& info = d.info;
    readFrom(info, d.source, device);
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

    // The whole scaled picture, upright, then as stored: where the slide's part of it lies
    // is chosen once it is seen.
    const QSize scaled(int(info.output_width), int(info.output_height));
    const QRect upright(QPoint(0, 0), uprightSize(scaled, d.orientation));
    const QRect part = storedRect(upright, scaled, d.orientation);
    if (const QString tooLarge =
            memoryProblem(stored, decoderBytes + qint64(part.width()) * part.height() * 4 * 2);
        !tooLarge.isEmpty()) {
        problem = tooLarge;
        return Outcome::TooLarge;
    }
    d.upright = largeImage(upright.size());
    if (d.upright.isNull()) {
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
        // libjpeg gives a row group at a time, two rows where colour is halved down: a
        // column of the picture turned upright gets all the rows at once.
        const int wanted = std::min(kRowsAtOnce, part.height() - row);
        int got = 0;
        while (got < wanted) {
            const auto more =
                int(jpeg_read_scanlines(&info, pointers + got, JDIMENSION(wanted - got)));
            if (more == 0)
                break;
            got += more;
        }
        if (got == 0) {
            problem = u"it is damaged or cut short (libjpeg gave no more rows)"_s;
            return Outcome::Failed;
        }
        placeUpright(pointers, got, row, skipColumns, part.size(), d.orientation, d.upright);
        row += got;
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

QSize jpegFittedSize(QSize upright, QSize target)
{
    const int eighths = jpegScaleEighths(upright, target);
    // libjpeg rounds a scaled size up.
    const QSize scaled((upright.width() * qint64(eighths) + 7) / 8,
                       (upright.height() * qint64(eighths) + 7) / 8);
    return centredCrop(scaled, target).size();
}

JpegDecoding readJpegPicture(QByteArrayView jpeg, QSize target, qint64 decoderBytes,
                             const std::function<bool()>& cancelled)
{
    QByteArray bytes = QByteArray::fromRawData(jpeg.data(), jpeg.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return readJpegPicture(buffer, target, decoderBytes, cancelled);
}

JpegDecoding readJpegPicture(QIODevice& device, QSize target, qint64 decoderBytes,
                             const std::function<bool()>& cancelled)
{
    // Large (the source's buffer): on the heap, not on a worker thread's stack.
    const auto held = std::make_unique<Decoding>();
    Decoding& d = *held;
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
        outcome = decode(d, device, target, decoderBytes, cancelled, problem);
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
    QImage upright = std::move(d.upright);
    if (!d.profile.isEmpty())
        upright.setColorSpace(QColorSpace::fromIccProfile(d.profile));
    result.image = std::move(upright);
    return result;
}

} // namespace vellomark::picture
