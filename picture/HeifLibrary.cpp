#include "picture/HeifLibrary.h"

#include <QLibrary>

using namespace Qt::StringLiterals;

namespace vellomark::picture {

namespace {

template <typename Function>
void resolve(QLibrary& library, Function& function, const char* name, QString& failure)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function && failure.isEmpty())
        failure = u"the HEIF library %1 has no function %2"_s.arg(library.fileName(),
                                                                  QString::fromLatin1(name));
}

HeifLibrary load()
{
    static HeifFunctions functions;
    // The library whose header the program was built with, by its major version.
    QLibrary library(QStringLiteral(VELLOMARK_HEIF_LIBRARY_NAME), VELLOMARK_HEIF_LIBRARY_VERSION);
    if (!library.load()) {
        // Qt names the last file it tried; say which one was meant.
#ifdef Q_OS_LINUX
        const QString wanted =
            u"lib%1.so.%2"_s.arg(library.fileName()).arg(VELLOMARK_HEIF_LIBRARY_VERSION);
#else
        const QString wanted = library.fileName();
#endif
        return {nullptr,
                u"the HEIF library %1 cannot be loaded (%2)"_s.arg(wanted, library.errorString())};
    }
    HeifFunctions& f = functions;
    QString failure;
    resolve(library, f.init, "heif_init", failure);
    resolve(library, f.have_decoder_for_format, "heif_have_decoder_for_format", failure);
    resolve(library, f.context_alloc, "heif_context_alloc", failure);
    resolve(library, f.context_free, "heif_context_free", failure);
    resolve(library, f.context_set_maximum_image_size_limit,
            "heif_context_set_maximum_image_size_limit", failure);
    resolve(library, f.context_read_from_reader, "heif_context_read_from_reader", failure);
    resolve(library, f.context_get_primary_image_handle, "heif_context_get_primary_image_handle",
            failure);
    resolve(library, f.image_handle_release, "heif_image_handle_release", failure);
    resolve(library, f.image_handle_get_width, "heif_image_handle_get_width", failure);
    resolve(library, f.image_handle_get_height, "heif_image_handle_get_height", failure);
    resolve(library, f.image_handle_get_ispe_width, "heif_image_handle_get_ispe_width", failure);
    resolve(library, f.image_handle_get_ispe_height, "heif_image_handle_get_ispe_height", failure);
    resolve(library, f.image_handle_has_alpha_channel, "heif_image_handle_has_alpha_channel",
            failure);
    resolve(library, f.image_handle_get_luma_bits_per_pixel,
            "heif_image_handle_get_luma_bits_per_pixel", failure);
    resolve(library, f.image_handle_get_chroma_bits_per_pixel,
            "heif_image_handle_get_chroma_bits_per_pixel", failure);
    resolve(library, f.image_handle_is_premultiplied_alpha,
            "heif_image_handle_is_premultiplied_alpha", failure);
    resolve(library, f.image_handle_get_color_profile_type,
            "heif_image_handle_get_color_profile_type", failure);
    resolve(library, f.image_handle_get_raw_color_profile_size,
            "heif_image_handle_get_raw_color_profile_size", failure);
    resolve(library, f.image_handle_get_raw_color_profile,
            "heif_image_handle_get_raw_color_profile", failure);
    resolve(library, f.image_handle_get_nclx_color_profile,
            "heif_image_handle_get_nclx_color_profile", failure);
    resolve(library, f.nclx_color_profile_free, "heif_nclx_color_profile_free", failure);
    resolve(library, f.decoding_options_alloc, "heif_decoding_options_alloc", failure);
    resolve(library, f.decoding_options_free, "heif_decoding_options_free", failure);
    resolve(library, f.decode_image, "heif_decode_image", failure);
    resolve(library, f.image_get_colorspace, "heif_image_get_colorspace", failure);
    resolve(library, f.image_get_chroma_format, "heif_image_get_chroma_format", failure);
    resolve(library, f.image_get_nclx_color_profile, "heif_image_get_nclx_color_profile", failure);
    resolve(library, f.image_get_width, "heif_image_get_width", failure);
    resolve(library, f.image_get_height, "heif_image_get_height", failure);
    resolve(library, f.image_get_bits_per_pixel, "heif_image_get_bits_per_pixel", failure);
    resolve(library, f.image_get_bits_per_pixel_range, "heif_image_get_bits_per_pixel_range",
            failure);
    resolve(library, f.image_get_plane_readonly, "heif_image_get_plane_readonly", failure);
    resolve(library, f.image_release, "heif_image_release", failure);
    if (!failure.isEmpty())
        return {nullptr, failure};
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
