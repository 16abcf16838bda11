# zlib: for Qt (its PNG reader and compressed resources), libzip and libtiff.
source_package=zlib
depends=()

build_dependency() {
    # Debian's source leaves out win32/, whose version resource the DLL's build compiles:
    # give it one of its own.
    if [[ ! -f "$1/win32/zlib1.rc" ]]; then
        local version
        version=$(sed -n 's/^#define ZLIB_VERSION "\([^"]*\)".*/\1/p' "$1/zlib.h")
        mkdir -p "$1/win32"
        cat >"$1/win32/zlib1.rc" <<RC
1 VERSIONINFO
FILEVERSION ${version//./,},0
PRODUCTVERSION ${version//./,},0
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904E4"
    BEGIN
      VALUE "FileDescription", "zlib data compression library\0"
      VALUE "FileVersion", "$version\0"
      VALUE "ProductName", "zlib\0"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x0409, 1252
  END
END
RC
    fi
    cmake_dependency "$1" "$2" "$3" "$4" \
        -DINSTALL_PKGCONFIG_DIR="$3/lib/pkgconfig"
}
