#pragma once

// HEIC pictures made with libheif's HEVC encoder (x265 in Debian's libheif1), for the
// tests, the fuzzer's seeds and the benchmark. Whoever includes this links libheif.

#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <libheif/heif.h>

namespace vellomark::testing {

// Whether libheif here can write HEIC at all.
inline bool heicEncoderAvailable()
{
    return heif_have_encoder_for_format(heif_compression_HEVC) != 0;
}

struct HeicOptions
{
    int quality = 90;
    bool lossless = false;
    int orientation = 1;   // as EXIF numbers it; libheif writes rotation and mirroring
    QByteArray iccProfile; // written as the picture's ICC profile when not empty
    int nclxPrimaries = 0; // with the three below, written as its nclx profile when set
    int nclxTransfer = 13; // sRGB's curve
    int nclxMatrix = 6;    // BT.601
    bool nclxFullRange = true;

    HeicOptions losslessly() const
    {
        HeicOptions options = *this;
        options.lossless = true;
        return options;
    }
    HeicOptions turned(int exifOrientation) const
    {
        HeicOptions options = *this;
        options.orientation = exifOrientation;
        return options;
    }
    HeicOptions withIcc(const QByteArray& profile) const
    {
        HeicOptions options = *this;
        options.iccProfile = profile;
        return options;
    }
    HeicOptions withNclx(int primaries, int matrix = 6, bool fullRange = true) const
    {
        HeicOptions options = *this;
        options.nclxPrimaries = primaries;
        options.nclxMatrix = matrix;
        options.nclxFullRange = fullRange;
        return options;
    }
};

// The picture made in `image` as a HEIC file; empty when it cannot be made. Releases
// the image.
inline QByteArray encodedHeic(heif_image* image, const HeicOptions& options)
{
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_encoding_options* encoding = heif_encoding_options_alloc();
    heif_color_profile_nclx* nclx = nullptr;
    QByteArray bytes;
    const auto done = [&] {
        if (nclx)
            heif_nclx_color_profile_free(nclx);
        heif_encoding_options_free(encoding);
        heif_image_release(image);
        if (encoder)
            heif_encoder_release(encoder);
        heif_context_free(context);
        return bytes;
    };
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code)
        return done();
    heif_encoder_set_logging_level(encoder, 0);
    heif_encoder_set_parameter_string(encoder, "x265:log-level", "none");
    if (options.lossless) {
        heif_encoder_set_lossless(encoder, 1);
        // RGB is kept at full resolution (pictures coded as YCbCr here keep theirs).
        if (heif_image_get_colorspace(image) == heif_colorspace_RGB)
            heif_encoder_set_parameter_string(encoder, "chroma", "444");
    } else {
        heif_encoder_set_lossy_quality(encoder, options.quality);
    }
    if (!options.iccProfile.isEmpty())
        heif_image_set_raw_color_profile(image, "prof", options.iccProfile.constData(),
                                         size_t(options.iccProfile.size()));
    if (options.nclxPrimaries) {
        nclx = heif_nclx_color_profile_alloc();
        heif_nclx_color_profile_set_color_primaries(nclx, quint16(options.nclxPrimaries));
        heif_nclx_color_profile_set_transfer_characteristics(nclx, quint16(options.nclxTransfer));
        heif_nclx_color_profile_set_matrix_coefficients(nclx, quint16(options.nclxMatrix));
        nclx->full_range_flag = options.nclxFullRange ? 1 : 0;
        heif_image_set_nclx_color_profile(image, nclx);
        // libheif leaves the nclx box out by default, for old macOS readers.
        encoding->output_nclx_profile = nclx;
        encoding->macOS_compatibility_workaround_no_nclx_profile = 0;
    }
    encoding->image_orientation = heif_orientation(options.orientation);
    if (heif_context_encode_image(context, image, encoder, encoding, nullptr).code)
        return done();
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = [](heif_context*, const void* data, size_t size, void* to) {
        static_cast<QByteArray*>(to)->append(static_cast<const char*>(data), qsizetype(size));
        return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
    };
    QByteArray written;
    if (heif_context_write(context, &writer, &written).code == heif_error_Ok)
        bytes = written;
    return done();
}

// The picture (alpha kept where it has any) as a HEIC file, converted to YCbCr by libheif
// (1.15 takes BT.601 at full range, whatever nclx profile it writes); empty when it cannot
// be made.
inline QByteArray heicBytes(const QImage& picture, const HeicOptions& options = {})
{
    const bool alpha = picture.hasAlphaChannel();
    const QImage pixels =
        picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    heif_image* image = nullptr;
    if (heif_image_create(pixels.width(), pixels.height(), heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                          &image)
            .code)
        return {};
    if (heif_image_add_plane(image, heif_channel_interleaved, pixels.width(), pixels.height(), 8)
            .code) {
        heif_image_release(image);
        return {};
    }
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const int rowBytes = pixels.width() * (alpha ? 4 : 3);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(plane + qsizetype(y) * stride, pixels.constScanLine(y), size_t(rowBytes));
    return encodedHeic(image, options);
}

// The picture's grey levels as a greyscale (monochrome) HEIC.
inline QByteArray heicGreyscale(const QImage& picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    heif_image* image = nullptr;
    if (heif_image_create(grey.width(), grey.height(), heif_colorspace_monochrome,
                          heif_chroma_monochrome, &image)
            .code)
        return {};
    if (heif_image_add_plane(image, heif_channel_Y, grey.width(), grey.height(), 8).code) {
        heif_image_release(image);
        return {};
    }
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_Y, &stride);
    for (int y = 0; y < grey.height(); ++y)
        std::memcpy(plane + qsizetype(y) * stride, grey.constScanLine(y), size_t(grey.width()));
    return encodedHeic(image, HeicOptions().losslessly());
}

// The primary picture of the HEIC file as libheif itself converts it to RGB(A).
inline QImage heicDecodedByLibheif(const QByteArray& heic)
{
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    QImage picture;
    if (heif_context_read_from_memory_without_copy(context, heic.constData(), size_t(heic.size()),
                                                   nullptr)
                .code == heif_error_Ok &&
        heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok &&
        heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA,
                          nullptr)
                .code == heif_error_Ok) {
        int stride = 0;
        const uint8_t* pixels =
            heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
        picture = QImage(pixels, heif_image_get_width(image, heif_channel_interleaved),
                         heif_image_get_height(image, heif_channel_interleaved), stride,
                         QImage::Format_RGBA8888)
                      .copy();
    }
    if (image)
        heif_image_release(image);
    if (handle)
        heif_image_handle_release(handle);
    heif_context_free(context);
    return picture;
}

} // namespace vellomark::testing
