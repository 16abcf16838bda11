# Qt's image formats for Windows: only the WebP and TIFF plugins, against the libwebp and
# libtiff built here. (The TGA, WBMP and ICNS plugins that Qt always builds are left out:
# Vellomark reads none of those formats.) libwebp is found through pkg-config rather than
# its CMake package, whose targets bring a Threads::Threads of their own that Qt 6.4 then
# fails to make global ("Attempt to promote imported target Threads::Threads").
source_package=qt6-imageformats
depends=(qt6-base libwebp tiff zlib libjpeg-turbo libdeflate)

build_dependency() {
    sed -i -e '/^add_subdirectory(tga)$/d' -e '/^add_subdirectory(wbmp)$/d' \
        -e '/^    add_subdirectory(icns)$/d' "$1/src/plugins/imageformats/CMakeLists.txt"
    cmake_dependency "$1" "$2" "$3" "$4" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_webp=ON -DFEATURE_system_webp=ON -DFEATURE_tiff=ON -DFEATURE_system_tiff=ON \
        -DFEATURE_mng=OFF -DFEATURE_jasper=OFF \
        -DCMAKE_DISABLE_FIND_PACKAGE_WebP=ON
}
