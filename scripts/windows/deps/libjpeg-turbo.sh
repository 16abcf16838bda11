# libjpeg-turbo (the libjpeg 6b interface, as Debian's libjpeg62-turbo): Qt's JPEG plugin
# and the built-in engine's JPEG writer. SIMD through NASM.
source_package=libjpeg-turbo
depends=()

build_dependency() {
    cmake_dependency "$1" "$2" "$3" "$4" \
        -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DREQUIRE_SIMD=ON \
        -DCMAKE_ASM_NASM_COMPILER=nasm
}
