#include "picture/HeifPicture.h"

#include "picture/HeifLibrary.h"
#include "picture/PictureLimits.h"

#include <QColorSpace>
#include <QIODevice>
#include <QPointF>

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

} // namespace

DecodedPicture readHeifPicture(QIODevice& device)
{
    const HeifLibrary& library = heifLibrary();
    if (!library.functions)
        return {{}, u"HEIC pictures cannot be read on this computer: %1"_s.arg(library.failure)};
    const HeifFunctions& f = *library.functions;

    Context context(f);
    if (!context.get())
        return {{}, u"there is not enough memory to read it"_s};
    // libheif refuses larger sizes as it reads the file's boxes, before any decoding.
    f.context_set_maximum_image_size_limit(context.get(), kMaxSide + 1);
    DeviceReader state{&device, device.size()};
    heif_reader reader{};
    reader.reader_api_version = 1;
    reader.get_position = position;
    reader.read = readBytes;
    reader.seek = seekTo;
    reader.wait_for_file_size = waitForSize;
    if (const heif_error error =
            f.context_read_from_reader(context.get(), &reader, &state, nullptr);
        error.code != heif_error_Ok)
        return {{}, problemOf(error)};

    Handle handle(f);
    if (const heif_error error = f.context_get_primary_image_handle(context.get(), handle.out());
        error.code != heif_error_Ok)
        return {{}, problemOf(error)};
    const QSize size(f.image_handle_get_width(handle.get()),
                     f.image_handle_get_height(handle.get()));
    if (QString problem = sizeProblem(size); !problem.isEmpty())
        return {{}, problem};
    // Decoded as 8-bit RGBA, which Qt scales without converting it first.
    if (QString problem = memoryProblem(size, qint64(size.width()) * size.height() * 4);
        !problem.isEmpty())
        return {{}, problem};

    heif_decoding_options* options = f.decoding_options_alloc();
    if (!options)
        return {{}, u"there is not enough memory to read it"_s};
    if (options->version >= 2)
        options->convert_hdr_to_8bit = 1;
    heif_image* image = nullptr;
    const heif_error decoded = f.decode_image(handle.get(), &image, heif_colorspace_RGB,
                                              heif_chroma_interleaved_RGBA, options);
    f.decoding_options_free(options);
    if (decoded.code != heif_error_Ok)
        return {{}, problemOf(decoded)};

    int stride = 0;
    const uint8_t* pixels = f.image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const int width = f.image_get_width(image, heif_channel_interleaved);
    const int height = f.image_get_height(image, heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0 || stride < width * 4 ||
        f.image_get_bits_per_pixel(image, heif_channel_interleaved) != 32) {
        f.image_release(image);
        return {{}, u"it is damaged (libheif gave no picture of 8-bit RGBA)"_s};
    }
    const QImage::Format format = !f.image_handle_has_alpha_channel(handle.get())
                                      ? QImage::Format_RGBX8888
                                  : f.image_handle_is_premultiplied_alpha(handle.get())
                                      ? QImage::Format_RGBA8888_Premultiplied
                                      : QImage::Format_RGBA8888;
    // Holds libheif's pixels until the last copy of the picture lets them go.
    QImage picture(pixels, width, height, stride, format, releaseImage, image);
    picture.setColorSpace(colourSpaceOf(f, handle.get()));
    return {std::move(picture), {}};
}

} // namespace vellomark::picture
