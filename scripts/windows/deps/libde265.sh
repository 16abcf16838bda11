# libde265: the HEVC decoder behind libheif, for HEIC photographs. No tools.
source_package=libde265
depends=()

build_dependency() {
    cmake_dependency "$1" "$2" "$3" "$4" \
        -DENABLE_SDL=OFF -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF
}
