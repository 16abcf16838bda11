# libdeflate: the built-in engine's fast PNG compression, and libtiff's Deflate codec.
# Version 1.14 has only a Makefile, which knows MinGW.
source_package=libdeflate
depends=()

build_dependency() {
    local source="$1" prefix="$3" stage="$4"
    make -C "$source" -j"$windows_jobs" CC="$mingw_cc" AR=$mingw_host-ar PREFIX="$prefix" \
        libdeflate.dll
    mkdir -p "$stage$prefix/bin" "$stage$prefix/lib/pkgconfig" "$stage$prefix/include"
    install -m755 "$source/libdeflate.dll" "$stage$prefix/bin/"
    $mingw_host-strip --strip-unneeded "$stage$prefix/bin/libdeflate.dll"
    # The import library under the name the linker looks for with -ldeflate.
    install -m644 "$source/libdeflate.lib" "$stage$prefix/lib/libdeflate.dll.a"
    install -m644 "$source/libdeflate.h" "$stage$prefix/include/"
    sed -e "s|@PREFIX@|$prefix|" -e "s|@LIBDIR@|$prefix/lib|" \
        -e "s|@INCDIR@|$prefix/include|" \
        -e "s|@VERSION@|$(sed -n 's/^#define LIBDEFLATE_VERSION_STRING[^"]*"\(.*\)"/\1/p' \
            "$source/libdeflate.h")|" \
        "$source/libdeflate.pc.in" >"$stage$prefix/lib/pkgconfig/libdeflate.pc"
}
