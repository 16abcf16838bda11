#pragma once

#include <QString>
#include <libheif/heif.h>

namespace vellomark::picture {

// The functions of libheif that reading a HEIC picture calls. The program does not link
// libheif: with the codecs it brings (HEVC, AV1, ...) it would add to every start-up,
// for a format few people bring.
struct HeifFunctions
{
    decltype(&::heif_init) init;
    decltype(&::heif_have_decoder_for_format) have_decoder_for_format;
    decltype(&::heif_context_alloc) context_alloc;
    decltype(&::heif_context_free) context_free;
    decltype(&::heif_context_set_maximum_image_size_limit) context_set_maximum_image_size_limit;
    decltype(&::heif_context_read_from_reader) context_read_from_reader;
    decltype(&::heif_context_get_primary_image_handle) context_get_primary_image_handle;
    decltype(&::heif_image_handle_release) image_handle_release;
    decltype(&::heif_image_handle_get_width) image_handle_get_width;
    decltype(&::heif_image_handle_get_height) image_handle_get_height;
    decltype(&::heif_image_handle_get_ispe_width) image_handle_get_ispe_width;
    decltype(&::heif_image_handle_get_ispe_height) image_handle_get_ispe_height;
    decltype(&::heif_image_handle_has_alpha_channel) image_handle_has_alpha_channel;
    decltype(&::heif_image_handle_get_luma_bits_per_pixel) image_handle_get_luma_bits_per_pixel;
    decltype(&::heif_image_handle_get_chroma_bits_per_pixel) image_handle_get_chroma_bits_per_pixel;
    decltype(&::heif_image_handle_is_premultiplied_alpha) image_handle_is_premultiplied_alpha;
    decltype(&::heif_image_handle_get_color_profile_type) image_handle_get_color_profile_type;
    decltype(&::heif_image_handle_get_raw_color_profile_size)
        image_handle_get_raw_color_profile_size;
    decltype(&::heif_image_handle_get_raw_color_profile) image_handle_get_raw_color_profile;
    decltype(&::heif_image_handle_get_nclx_color_profile) image_handle_get_nclx_color_profile;
    decltype(&::heif_image_handle_get_number_of_thumbnails) image_handle_get_number_of_thumbnails;
    decltype(&::heif_image_handle_get_list_of_thumbnail_IDs) image_handle_get_list_of_thumbnail_IDs;
    decltype(&::heif_image_handle_get_thumbnail) image_handle_get_thumbnail;
    decltype(&::heif_nclx_color_profile_free) nclx_color_profile_free;
    decltype(&::heif_decoding_options_alloc) decoding_options_alloc;
    decltype(&::heif_decoding_options_free) decoding_options_free;
    decltype(&::heif_decode_image) decode_image;
    decltype(&::heif_image_get_colorspace) image_get_colorspace;
    decltype(&::heif_image_get_chroma_format) image_get_chroma_format;
    decltype(&::heif_image_get_nclx_color_profile) image_get_nclx_color_profile;
    decltype(&::heif_image_get_width) image_get_width;
    decltype(&::heif_image_get_height) image_get_height;
    decltype(&::heif_image_get_bits_per_pixel) image_get_bits_per_pixel;
    decltype(&::heif_image_get_bits_per_pixel_range) image_get_bits_per_pixel_range;
    decltype(&::heif_image_get_plane_readonly) image_get_plane_readonly;
    decltype(&::heif_image_release) image_release;
};

// libheif, loaded on the first call (from any thread) and kept for the rest of the process.
struct HeifLibrary
{
    const HeifFunctions* functions = nullptr; // null when it cannot be used
    QString failure;                          // why not: which library, and the cause
};

// libheif as the first call found it: loaded with every function, and able to decode HEVC.
const HeifLibrary& heifLibrary();

} // namespace vellomark::picture
