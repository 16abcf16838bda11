# libheif: HEIC photographs, decoded with libde265 linked in (no plugins loaded at run
# time, no encoders, no AVIF, no examples).
source_package=libheif
depends=(libde265)

build_dependency() {
    cmake_dependency "$1" "$2" "$3" "$4" \
        -DENABLE_PLUGIN_LOADING=OFF \
        -DWITH_LIBDE265=ON -DWITH_LIBDE265_PLUGIN=OFF \
        -DWITH_X265=OFF -DWITH_DAV1D=OFF -DWITH_AOM_ENCODER=OFF -DWITH_AOM_DECODER=OFF \
        -DWITH_SvtEnc=OFF -DWITH_RAV1E=OFF \
        -DWITH_EXAMPLES=OFF -DWITH_GDK_PIXBUF=OFF -DBUILD_TESTING=OFF \
        -DCMAKE_DISABLE_FIND_PACKAGE_Doxygen=ON
}
