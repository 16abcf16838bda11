# libtiff: Qt's TIFF plugin. The codecs that photographs and scans use (none, LZW,
# PackBits, Deflate through zlib and libdeflate, JPEG); not JBIG, LZMA, Zstandard, WebP or
# LERC.
source_package=tiff
depends=(zlib libdeflate libjpeg-turbo)

build_dependency() {
    cmake_dependency "$1" "$2" "$3" "$4" \
        -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF -Dcxx=OFF \
        -Dzlib=ON -Dlibdeflate=ON -Djpeg=ON -Dold-jpeg=ON \
        -Djbig=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Dlerc=OFF
}
