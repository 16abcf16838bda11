# Qt's base module for Windows, cut down to what Vellomark uses: Core, Gui and Widgets, the
# Windows platform plugin (and the minimal one, which Qt always builds), the Windows Vista
# style and the GIF, ICO and JPEG image plugins. No SQL, network, D-Bus, OpenGL, Vulkan,
# printing, test library, XML (DOM), concurrent module, Direct2D platform, FreeType,
# Markdown or ODF writer, PDF writer. The host's moc, rcc and uic do the code generation.
#
# zlib and libjpeg-turbo are the ones built here; PNG, PCRE2, HarfBuzz and
# double-conversion are the copies in Qt's source. Tablet events are off: Debian's source
# leaves out the Wintab header that they need on Windows. OpenGL is off as an input
# (-no-opengl), not only as a feature, or the Windows plugin still wants dynamic OpenGL;
# the DirectWrite font database goes with Direct2D, as Qt 6.4 builds it only with Direct2D
# while its Windows plugin asks only for DirectWrite 3 (fonts come from GDI's database,
# Qt's default, and are drawn with DirectWrite).
source_package=qt6-base
depends=(zlib libjpeg-turbo)

build_dependency() {
    cmake_dependency "$1" "$2" "$3" "$4" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
        -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF \
        -DFEATURE_printsupport=OFF -DFEATURE_testlib=OFF -DFEATURE_xml=OFF \
        -DFEATURE_concurrent=OFF \
        -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF \
        -DFEATURE_freetype=OFF \
        -DFEATURE_fontconfig=OFF -DFEATURE_tabletevent=OFF \
        -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF \
        -DFEATURE_textodfwriter=OFF -DFEATURE_pdf=OFF \
        -DFEATURE_zstd=OFF -DFEATURE_icu=OFF \
        -DFEATURE_system_zlib=ON -DFEATURE_jpeg=ON -DFEATURE_system_jpeg=ON \
        -DFEATURE_png=ON -DFEATURE_system_png=OFF -DFEATURE_gif=ON -DFEATURE_ico=ON \
        -DFEATURE_harfbuzz=ON -DFEATURE_system_harfbuzz=OFF \
        -DFEATURE_pcre2=ON -DFEATURE_system_pcre2=OFF \
        -DFEATURE_doubleconversion=ON -DFEATURE_system_doubleconversion=OFF \
        -DFEATURE_accessibility=ON
}
