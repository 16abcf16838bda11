# libzip: the built-in engine writes its templates as zip packages. Deflate only: no
# bzip2, xz, zstd or encryption.
source_package=libzip
depends=(zlib)

build_dependency() {
    cmake_dependency "$1" "$2" "$3" "$4" \
        -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
        -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
        -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
        -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
}
