#pragma once

// HEIC pictures made with libheif's HEVC encoder (x265 in Debian's libheif1), for the
// tests, the fuzzer's seeds and the benchmark. Whoever includes this links libheif.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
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
    int thumbnail = 0; // a thumbnail within this many pixels a side is written with it

    HeicOptions losslessly() const
    {
        HeicOptions options = *this;
        options.lossless = true;
        return options;
    }
    HeicOptions withThumbnail(int side) const
    {
        HeicOptions options = *this;
        options.thumbnail = side;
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
    heif_image_handle* handle = nullptr;
    if (heif_context_encode_image(context, image, encoder, encoding, &handle).code)
        return done();
    const bool thumbnailFailed =
        options.thumbnail > 0 && heif_context_encode_thumbnail(context, image, handle, encoder,
                                                               encoding, options.thumbnail, nullptr)
                                     .code;
    heif_image_handle_release(handle);
    if (thumbnailFailed)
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

namespace heif_boxes {

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int value : values)
        result += char(value);
    return result;
}

inline QByteArray be16(quint32 value)
{
    return bytes({int(value >> 8) & 0xff, int(value) & 0xff});
}

inline QByteArray be32(quint32 value)
{
    return be16(value >> 16) + be16(value & 0xffff);
}

// An ISO base media box, and one with a version and flags.
inline QByteArray box(const char* type, const QByteArray& contents)
{
    return be32(quint32(8 + contents.size())) + QByteArray(type, 4) + contents;
}

inline QByteArray fullBox(const char* type, int version, quint32 flags, const QByteArray& contents)
{
    return box(type, be32(quint32(version) << 24 | flags) + contents);
}

// The whole box of `type` that `file` holds first, or its contents only.
inline QByteArray firstBox(const QByteArray& file, const char* type, bool contentsOnly)
{
    const qsizetype at = file.indexOf(QByteArray(type, 4));
    if (at < 4)
        return {};
    const quint32 size = qFromBigEndian<quint32>(file.constData() + at - 4);
    return contentsOnly ? file.mid(at + 4, size - 8) : file.mid(at - 4, size);
}

} // namespace heif_boxes

// The picture as phones write large ones: a grid of HEVC tiles of `tileSize` (each coded
// by libheif on its own), which libheif composes and crops to the picture's size. The
// grid's own header gives `canvas` instead where that is valid (as a damaged or hostile
// file would), while the picture's spatial extent stays the picture's size.
inline QByteArray heicGrid(const QImage& picture, QSize tileSize, QSize canvas = {},
                           const HeicOptions& tileOptions = {})
{
    using namespace heif_boxes;
    const int columns = (picture.width() + tileSize.width() - 1) / tileSize.width();
    const int rows = (picture.height() + tileSize.height() - 1) / tileSize.height();
    const int tiles = rows * columns;
    QList<QByteArray> configurations;
    QList<QByteArray> data;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QImage tile = picture.copy(column * tileSize.width(), row * tileSize.height(),
                                             tileSize.width(), tileSize.height());
            const QByteArray coded = heicBytes(tile, tileOptions);
            configurations << firstBox(coded, "hvcC", false);
            data << firstBox(coded, "mdat", true);
            if (configurations.last().isEmpty() || data.last().isEmpty())
                return {};
        }
    }
    const quint32 grid = quint32(tiles + 1);
    const QSize claimed = canvas.isValid() ? canvas : picture.size();

    QByteArray entries;
    QByteArray references;
    QByteArray properties;
    QByteArray associations;
    for (int i = 0; i < tiles; ++i) {
        const quint32 id = quint32(i + 1);
        entries += fullBox("infe", 2, 1, be16(id) + be16(0) + "hvc1" + QByteArray(1, '\0'));
        references += be16(id);
        properties += configurations[i];
        // The tile's own configuration, then the tiles' extent.
        associations += be16(id) + bytes({2, 0x80 | (i + 1), tiles + 1});
    }
    entries += fullBox("infe", 2, 0, be16(grid) + be16(0) + "grid" + QByteArray(1, '\0'));
    properties +=
        fullBox("ispe", 0, 0, be32(quint32(tileSize.width())) + be32(quint32(tileSize.height())));
    properties +=
        fullBox("ispe", 0, 0, be32(quint32(picture.width())) + be32(quint32(picture.height())));
    associations += be16(grid) + bytes({1, tiles + 2});
    // Version 0, flags 1: 32-bit sizes.
    const QByteArray gridHeader = bytes({0, 1, rows - 1, columns - 1}) +
                                  be32(quint32(claimed.width())) + be32(quint32(claimed.height()));

    const QByteArray fileType = box("ftyp", QByteArray("heic") + be32(0) + "mif1heic");
    const auto meta = [&](quint32 dataStart) {
        // Offsets and lengths of 4 bytes; the tiles in the file, the grid in idat.
        QByteArray locations = bytes({0x44, 0}) + be16(grid);
        quint32 at = dataStart;
        for (int i = 0; i < tiles; ++i) {
            locations += be16(quint32(i + 1)) + be16(0) + be16(0) + be16(1) + be32(at) +
                         be32(quint32(data[i].size()));
            at += quint32(data[i].size());
        }
        locations +=
            be16(grid) + be16(1) + be16(0) + be16(1) + be32(0) + be32(quint32(gridHeader.size()));
        return fullBox(
            "meta", 0, 0,
            fullBox("hdlr", 0, 0, be32(0) + "pict" + QByteArray(13, '\0')) +
                fullBox("pitm", 0, 0, be16(grid)) + fullBox("iloc", 1, 0, locations) +
                fullBox("iinf", 0, 0, be16(grid) + entries) +
                fullBox("iref", 0, 0, box("dimg", be16(grid) + be16(quint32(tiles)) + references)) +
                box("iprp",
                    box("ipco", properties) + fullBox("ipma", 0, 0, be32(grid) + associations)) +
                box("idat", gridHeader));
    };
    // The meta box's size does not depend on the offsets in it.
    const quint32 dataStart = quint32(fileType.size() + meta(0).size() + 8);
    return fileType + meta(dataStart) + box("mdat", data.join());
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
