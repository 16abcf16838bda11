#include "picture/HeifLibrary.h"

#include "core/RuntimeLibrary.h"

using namespace Qt::StringLiterals;

namespace vellomark::picture {

namespace {

HeifLibrary load()
{
    static HeifFunctions functions;
    // The library whose header the program was built with, by its major version.
    RuntimeLibrary library(QStringLiteral(VELLOMARK_RUNTIME_LIBRARY_NAME),
                           VELLOMARK_RUNTIME_LIBRARY_VERSION, u"the HEIF library"_s);
    if (!library.load())
        return {nullptr, library.failure()};
    HeifFunctions& f = functions;
    library.resolve(f.init, "heif_init");
    library.resolve(f.have_decoder_for_format, "heif_have_decoder_for_format");
    library.resolve(f.context_alloc, "heif_context_alloc");
    library.resolve(f.context_free, "heif_context_free");
    library.resolve(f.context_set_maximum_image_size_limit,
                    "heif_context_set_maximum_image_size_limit");
    library.resolve(f.context_read_from_reader, "heif_context_read_from_reader");
    library.resolve(f.context_get_primary_image_handle, "heif_context_get_primary_image_handle");
    library.resolve(f.image_handle_release, "heif_image_handle_release");
    library.resolve(f.image_handle_get_width, "heif_image_handle_get_width");
    library.resolve(f.image_handle_get_height, "heif_image_handle_get_height");
    library.resolve(f.image_handle_get_ispe_width, "heif_image_handle_get_ispe_width");
    library.resolve(f.image_handle_get_ispe_height, "heif_image_handle_get_ispe_height");
    library.resolve(f.image_handle_has_alpha_channel, "heif_image_handle_has_alpha_channel");
    library.resolve(f.image_handle_get_luma_bits_per_pixel,
                    "heif_image_handle_get_luma_bits_per_pixel");
    library.resolve(f.image_handle_get_chroma_bits_per_pixel,
                    "heif_image_handle_get_chroma_bits_per_pixel");
    library.resolve(f.image_handle_is_premultiplied_alpha,
                    "heif_image_handle_is_premultiplied_alpha");
    library.resolve(f.image_handle_get_color_profile_type,
                    "heif_image_handle_get_color_profile_type");
    library.resolve(f.image_handle_get_raw_color_profile_size,
                    "heif_image_handle_get_raw_color_profile_size");
    library.resolve(f.image_handle_get_raw_color_profile,
                    "heif_image_handle_get_raw_color_profile");
    library.resolve(f.image_handle_get_nclx_color_profile,
                    "heif_image_handle_get_nclx_color_profile");
    library.resolve(f.image_handle_get_number_of_thumbnails,
                    "heif_image_handle_get_number_of_thumbnails");
    library.resolve(f.image_handle_get_list_of_thumbnail_IDs,
                    "heif_image_handle_get_list_of_thumbnail_IDs");
    library.resolve(f.image_handle_get_thumbnail, "heif_image_handle_get_thumbnail");
    library.resolve(f.nclx_color_profile_free, "heif_nclx_color_profile_free");
    library.resolve(f.decoding_options_alloc, "heif_decoding_options_alloc");
    library.resolve(f.decoding_options_free, "heif_decoding_options_free");
    library.resolve(f.decode_image, "heif_decode_image");
    library.resolve(f.image_get_colorspace, "heif_image_get_colorspace");
    library.resolve(f.image_get_chroma_format, "heif_image_get_chroma_format");
    library.resolve(f.image_get_nclx_color_profile, "heif_image_get_nclx_color_profile");
    library.resolve(f.image_get_width, "heif_image_get_width");
    library.resolve(f.image_get_height, "heif_image_get_height");
    library.resolve(f.image_get_bits_per_pixel, "heif_image_get_bits_per_pixel");
    library.resolve(f.image_get_bits_per_pixel_range, "heif_image_get_bits_per_pixel_range");
    library.resolve(f.image_get_plane_readonly, "heif_image_get_plane_readonly");
    library.resolve(f.image_release, "heif_image_release");
    if (!library.failure().isEmpty())
        return {nullptr, library.failure()};
    // Registers the codecs the library was built with; the library stays loaded, so it is
    // never undone.
    const heif_error initialised = f.init(nullptr);
    if (initialised.code != heif_error_Ok)
        return {nullptr, u"the HEIF library %1 cannot be started (%2)"_s.arg(
                             library.fileName(), QString::fromUtf8(initialised.message))};
    if (!f.have_decoder_for_format(heif_compression_HEVC))
        return {nullptr, u"the HEIF library %1 has no HEVC decoder"_s.arg(library.fileName())};
    // The library stays loaded for the rest of the process: QLibrary unloads only when
    // asked to.
    return {&functions, {}};
}

} // namespace

const HeifLibrary& heifLibrary()
{
    static const HeifLibrary library = load();
    return library;
}

} // namespace vellomark::picture
