#include "picture/HeifPicture.h"

#include "picture/HeifCanvas.h"
#include "picture/HeifLibrary.h"
#include "picture/PictureFit.h"
#include "picture/PictureLimits.h"
#include "picture/YCbCrPicture.h"

#include <QColorSpace>
#include <QIODevice>
#include <QPointF>
#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace vellomark::picture {

namespace {

// More than any real profile (a few kilobytes, or a few hundred with lookup tables).
constexpr size_t kMostProfileBytes = 4 * 1024 * 1024;

// libheif reads the file through these, as it needs its parts.
struct DeviceReader
{
    QIODevice* device;
    qint64 size;
};

int64_t position(void* reader)
{
    return static_cast<DeviceReader*>(reader)->device->pos();
}

int readBytes(void* data, size_t size, void* reader)
{
    QIODevice* device = static_cast<DeviceReader*>(reader)->device;
    return device->read(static_cast<char*>(data), qint64(size)) == qint64(size) ? 0 : 1;
}

int seekTo(int64_t position, void* reader)
{
    const auto* state = static_cast<DeviceReader*>(reader);
    return position >= 0 && position <= state->size && state->device->seek(position) ? 0 : 1;
}

heif_reader_grow_status waitForSize(int64_t size, void* reader)
{
    // The file is all there: what it does not hold now it never will.
    return size <= static_cast<DeviceReader*>(reader)->size
               ? heif_reader_grow_status_size_reached
               : heif_reader_grow_status_size_beyond_eof;
}

class Context
{
public:
    explicit Context(const HeifFunctions& f)
        : m_f(f)
        , m_context(f.context_alloc())
    {}
    ~Context()
    {
        if (m_context)
            m_f.context_free(m_context);
    }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    heif_context* get() const { return m_context; }

private:
    const HeifFunctions& m_f;
    heif_context* m_context;
};

class Handle
{
public:
    explicit Handle(const HeifFunctions& f)
        : m_f(f)
    {}
    ~Handle()
    {
        if (m_handle)
            m_f.image_handle_release(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    heif_image_handle* get() const { return m_handle; }
    heif_image_handle** out() { return &m_handle; }

private:
    const HeifFunctions& m_f;
    heif_image_handle* m_handle = nullptr;
};

QString libheifSays(const heif_error& error)
{
    return QString::fromUtf8(error.message ? error.message : "");
}

QString problemOf(const heif_error& error)
{
    switch (error.code) {
    case heif_error_Memory_allocation_error:
        if (error.subcode == heif_suberror_Security_limit_exceeded)
            return u"the picture is larger than Vellomark takes (libheif: %1)"_s.arg(
                libheifSays(error));
        return u"there is not enough memory to read it (libheif: %1)"_s.arg(libheifSays(error));
    case heif_error_Unsupported_filetype:
    case heif_error_Unsupported_feature:
        return u"it is a HEIF file of a kind that cannot be read here (libheif: %1)"_s.arg(
            libheifSays(error));
    default:
        return u"it is damaged or cut short (libheif: %1)"_s.arg(libheifSays(error));
    }
}

// The colour space that nclx values (ITU-T H.273) name, as near as Qt can express it.
QColorSpace colourSpaceOf(const heif_color_profile_nclx& nclx)
{
    QColorSpace::TransferFunction transfer = QColorSpace::TransferFunction::SRgb;
    float gamma = 0;
    switch (nclx.transfer_characteristics) {
    case heif_transfer_characteristic_linear:
        transfer = QColorSpace::TransferFunction::Linear;
        break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_M:
        transfer = QColorSpace::TransferFunction::Gamma;
        gamma = 2.2f;
        break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G:
        transfer = QColorSpace::TransferFunction::Gamma;
        gamma = 2.8f;
        break;
    default:
        // sRGB's own curve, and those shown with it: the BT.709 family that video and
        // phones use, and the HDR curves, which have nothing nearer here.
        break;
    }
    switch (nclx.color_primaries) {
    case heif_color_primaries_ITU_R_BT_709_5:
    case heif_color_primaries_unspecified:
        return QColorSpace(QColorSpace::Primaries::SRgb, transfer, gamma);
    case heif_color_primaries_SMPTE_EG_432_1:
        return QColorSpace(QColorSpace::Primaries::DciP3D65, transfer, gamma);
    default:
        // libheif gives the chromaticities of every set it knows.
        return QColorSpace(QPointF(nclx.color_primary_white_x, nclx.color_primary_white_y),
                           QPointF(nclx.color_primary_red_x, nclx.color_primary_red_y),
                           QPointF(nclx.color_primary_green_x, nclx.color_primary_green_y),
                           QPointF(nclx.color_primary_blue_x, nclx.color_primary_blue_y), transfer,
                           gamma);
    }
}

QColorSpace colourSpaceOf(const HeifFunctions& f, const heif_image_handle* handle)
{
    switch (f.image_handle_get_color_profile_type(handle)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
        const size_t size = f.image_handle_get_raw_color_profile_size(handle);
        if (size == 0 || size > kMostProfileBytes)
            return {};
        QByteArray profile(qsizetype(size), Qt::Uninitialized);
        if (f.image_handle_get_raw_color_profile(handle, profile.data()).code != heif_error_Ok)
            return {};
        return QColorSpace::fromIccProfile(profile);
    }
    case heif_color_profile_type_nclx: {
        heif_color_profile_nclx* nclx = nullptr;
        if (f.image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok || !nclx)
            return {};
        const QColorSpace space = colourSpaceOf(*nclx);
        f.nclx_color_profile_free(nclx);
        return space;
    }
    default:
        return {};
    }
}

void releaseImage(void* image)
{
    heifLibrary().functions->image_release(static_cast<heif_image*>(image));
}

class Image
{
public:
    explicit Image(const HeifFunctions& f)
        : m_f(f)
    {}
    ~Image()
    {
        if (m_image)
            m_f.image_release(m_image);
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    heif_image* get() const { return m_image; }
    heif_image** out() { return &m_image; }
    // Hands the image over to whoever releases it next.
    heif_image* take() { return std::exchange(m_image, nullptr); }

private:
    const HeifFunctions& m_f;
    heif_image* m_image = nullptr;
};

heif_error decode(const HeifFunctions& f, const heif_image_handle* handle, Image& image,
                  heif_colorspace colourSpace, heif_chroma chroma)
{
    heif_decoding_options* options = f.decoding_options_alloc();
    if (!options)
        return {heif_error_Memory_allocation_error, heif_suberror_Unspecified, "no memory"};
    if (options->version >= 2)
        options->convert_hdr_to_8bit = 1;
    const heif_error decoded = f.decode_image(handle, image.out(), colourSpace, chroma, options);
    f.decoding_options_free(options);
    return decoded;
}

// The picture converted straight from its 4:2:0 planes as libheif would convert them:
// libheif would convert it to RGBA, which Qt then converts again. Null when the decoded
// picture is not as asked for.
QImage slidePart(const HeifFunctions& f, const heif_image* image)
{
    if (f.image_get_colorspace(image) != heif_colorspace_YCbCr ||
        f.image_get_chroma_format(image) != heif_chroma_420)
        return {};
    YCbCr420Planes planes;
    planes.size =
        QSize(f.image_get_width(image, heif_channel_Y), f.image_get_height(image, heif_channel_Y));
    planes.y = f.image_get_plane_readonly(image, heif_channel_Y, &planes.yStride);
    planes.cb = f.image_get_plane_readonly(image, heif_channel_Cb, &planes.cbStride);
    planes.cr = f.image_get_plane_readonly(image, heif_channel_Cr, &planes.crStride);
    if (!planes.y || !planes.cb || !planes.cr || planes.size.isEmpty() ||
        planes.yStride < planes.size.width())
        return {};
    // Each plane must hold what the conversion reads of it.
    const QSize chroma((planes.size.width() + 1) / 2, (planes.size.height() + 1) / 2);
    for (const heif_channel channel : {heif_channel_Y, heif_channel_Cb, heif_channel_Cr}) {
        if (f.image_get_bits_per_pixel_range(image, channel) != 8)
            return {};
    }
    if (f.image_get_width(image, heif_channel_Cb) < chroma.width() ||
        f.image_get_height(image, heif_channel_Cb) < chroma.height() ||
        f.image_get_width(image, heif_channel_Cr) < chroma.width() ||
        f.image_get_height(image, heif_channel_Cr) < chroma.height() ||
        planes.cbStride < chroma.width() || planes.crStride < chroma.width())
        return {};
    return rgbFromYCbCr420(planes, QRect(QPoint(0, 0), planes.size));
}

// The file's boxes read through `reader`, libheif refusing pictures beyond the size limits
// as it reads them.
heif_error readContext(const HeifFunctions& f, const Context& context, DeviceReader& state)
{
    // libheif keeps the reader and reads through it for as long as the context lives.
    static const heif_reader reader = [] {
        heif_reader functions{};
        functions.reader_api_version = 1;
        functions.get_position = position;
        functions.read = readBytes;
        functions.seek = seekTo;
        functions.wait_for_file_size = waitForSize;
        return functions;
    }();
    f.context_set_maximum_image_size_limit(context.get(), kMaxSide + 1);
    return f.context_read_from_reader(context.get(), &reader, &state, nullptr);
}

} // namespace

HeifThumbnail readHeifThumbnail(QIODevice& device)
{
    const HeifLibrary& library = heifLibrary();
    if (!library.functions || !device.seek(0))
        return {};
    const HeifFunctions& f = *library.functions;
    Context context(f);
    DeviceReader state{&device, device.size()};
    if (!context.get() || readContext(f, context, state).code != heif_error_Ok)
        return {};
    Handle primary(f);
    if (f.context_get_primary_image_handle(context.get(), primary.out()).code != heif_error_Ok)
        return {};
    HeifThumbnail thumbnail;
    thumbnail.pictureSize =
        QSize(f.image_handle_get_width(primary.get()), f.image_handle_get_height(primary.get()));
    heif_item_id id = 0;
    if (f.image_handle_get_number_of_thumbnails(primary.get()) < 1 ||
        f.image_handle_get_list_of_thumbnail_IDs(primary.get(), &id, 1) < 1)
        return thumbnail;
    Handle handle(f);
    if (f.image_handle_get_thumbnail(primary.get(), id, handle.out()).code != heif_error_Ok)
        return thumbnail;
    const QSize size(f.image_handle_get_width(handle.get()),
                     f.image_handle_get_height(handle.get()));
    const QSize extent(f.image_handle_get_ispe_width(handle.get()),
                       f.image_handle_get_ispe_height(handle.get()));
    const auto small = [](QSize s) {
        return s.width() > 0 && s.height() > 0 && s.width() <= kMostThumbnailSide &&
               s.height() <= kMostThumbnailSide;
    };
    // A thumbnail is never a grid: its extent is what is decoded.
    if (!small(size) || (!extent.isEmpty() && !small(extent)))
        return thumbnail;
    f.context_set_maximum_image_size_limit(context.get(), kMostThumbnailSide + 1);
    Image image(f);
    if (decode(f, handle.get(), image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA).code !=
        heif_error_Ok)
        return thumbnail;
    int stride = 0;
    const uint8_t* pixels =
        f.image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = f.image_get_width(image.get(), heif_channel_interleaved);
    const int height = f.image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0 || stride < width * 4 ||
        f.image_get_bits_per_pixel(image.get(), heif_channel_interleaved) != 32)
        return thumbnail;
    // A copy of its own: the thumbnail is small, and outlives libheif's image.
    thumbnail.image = QImage(pixels, width, height, stride, QImage::Format_RGBA8888).copy();
    thumbnail.image.setColorSpace(colourSpaceOf(f, primary.get()));
    return thumbnail;
}

DecodedPicture readHeifPicture(QIODevice& device)
{
    const HeifLibrary& library = heifLibrary();
    if (!library.functions)
        return {{}, u"HEIC pictures cannot be read on this computer: %1"_s.arg(library.failure)};
    const HeifFunctions& f = *library.functions;

    // libheif 1.15 composes a grid of tiles (or an overlay) on the canvas the grid's own
    // header asks for, bounded only by a length a side and not by the picture's size: a
    // few bytes could ask for gigabytes. The canvas is checked here.
    const std::optional<QSize> canvas = heifCanvasSize(device);
    if (canvas && canvas->isValid()) {
        if (QString problem = sizeProblem(*canvas); !problem.isEmpty())
            return {{}, problem};
    }
    if (!device.seek(0))
        return {{}, u"it cannot be read: %1"_s.arg(device.errorString())};

    Context context(f);
    if (!context.get())
        return {{}, u"there is not enough memory to read it"_s};
    // libheif refuses larger sizes as it reads the file's boxes, before any decoding.
    DeviceReader state{&device, device.size()};
    if (const heif_error error = readContext(f, context, state); error.code != heif_error_Ok)
        return {{}, problemOf(error)};

    Handle handle(f);
    if (const heif_error error = f.context_get_primary_image_handle(context.get(), handle.out());
        error.code != heif_error_Ok)
        return {{}, problemOf(error)};
    const QSize size(f.image_handle_get_width(handle.get()),
                     f.image_handle_get_height(handle.get()));
    if (QString problem = sizeProblem(size); !problem.isEmpty())
        return {{}, problem};
    // At most 8-bit RGBA, or 8-bit YCbCr 4:2:0 and a part of it in RGB32.
    if (QString problem = memoryProblem(size, qint64(size.width()) * size.height() * 4);
        !problem.isEmpty())
        return {{}, problem};
    // A grid's canvas is the picture before it is turned and cropped (its spatial extent).
    const QSize ispe(f.image_handle_get_ispe_width(handle.get()),
                     f.image_handle_get_ispe_height(handle.get()));
    const QSize extent = ispe.isEmpty() ? size : ispe;
    // The picture is decoded at that extent, before any crop makes it smaller.
    if (QString problem = sizeProblem(extent); !problem.isEmpty())
        return {{}, problem};
    if (QString problem = memoryProblem(extent, qint64(extent.width()) * extent.height() * 4);
        !problem.isEmpty())
        return {{}, problem};
    const auto within = [](QSize inner, QSize outer) {
        return inner.width() <= outer.width() && inner.height() <= outer.height();
    };
    if (canvas && canvas->isValid() && !within(*canvas, extent) &&
        !within(*canvas, extent.transposed()))
        return {{},
                u"it is damaged: its grid asks for a %1 x %2 canvas for a %3 x %4 picture"_s
                    .arg(canvas->width())
                    .arg(canvas->height())
                    .arg(extent.width())
                    .arg(extent.height())};
    // A canvas takes three planes of its samples (two bytes each beyond 8 bits). Where the
    // boxes could not be followed, libheif may make one as large as its bound on each side
    // allows, which is held to the picture's longer side: a square of that.
    const int longest = std::max({size.width(), size.height(), extent.width(), extent.height()});
    f.context_set_maximum_image_size_limit(context.get(), longest + 1);
    const qint64 sampleBytes = f.image_handle_get_luma_bits_per_pixel(handle.get()) > 8 ? 2 : 1;
    const QSize composed = !canvas ? QSize(longest, longest) : *canvas;
    if (composed.isValid()) {
        const qint64 canvasBytes = qint64(composed.width()) * composed.height() * 3 * sampleBytes;
        if (QString problem = memoryProblem(composed, canvasBytes); !problem.isEmpty())
            return {{}, problem};
    }

    const bool opaque = !f.image_handle_has_alpha_channel(handle.get());
    const QColorSpace colourSpace = colourSpaceOf(f, handle.get());
    if (opaque && f.image_handle_get_luma_bits_per_pixel(handle.get()) == 8 &&
        f.image_handle_get_chroma_bits_per_pixel(handle.get()) <= 8) {
        Image image(f);
        // 4:2:0 as phones write it (libheif halves the chroma of the rare 4:4:4 picture).
        if (const heif_error error =
                decode(f, handle.get(), image, heif_colorspace_YCbCr, heif_chroma_420);
            error.code != heif_error_Ok)
            return {{}, problemOf(error)};
        QImage part = slidePart(f, image.get());
        if (!part.isNull()) {
            part.setColorSpace(colourSpace);
            return {std::move(part), {}};
        }
    }

    // Anything else as libheif converts it: 8-bit RGBA, which Qt scales without
    // converting it first.
    Image image(f);
    if (const heif_error error =
            decode(f, handle.get(), image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA);
        error.code != heif_error_Ok)
        return {{}, problemOf(error)};
    int stride = 0;
    const uint8_t* pixels =
        f.image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = f.image_get_width(image.get(), heif_channel_interleaved);
    const int height = f.image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0 || stride < width * 4 ||
        f.image_get_bits_per_pixel(image.get(), heif_channel_interleaved) != 32)
        return {{}, u"it is damaged (libheif gave no picture of 8-bit RGBA)"_s};
    const QImage::Format format = opaque ? QImage::Format_RGBX8888
                                  : f.image_handle_is_premultiplied_alpha(handle.get())
                                      ? QImage::Format_RGBA8888_Premultiplied
                                      : QImage::Format_RGBA8888;
    // Holds libheif's pixels until the last copy of the picture lets them go.
    QImage picture(pixels, width, height, stride, format, releaseImage, image.take());
    picture.setColorSpace(colourSpace);
    return {std::move(picture), {}};
}

} // namespace vellomark::picture
