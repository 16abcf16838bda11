#!/usr/bin/env bash
# Copies into DIR what Vellomark needs at run time on Windows beside vellomark.exe, from
# the dependency cache: Qt's Core, Gui and Widgets libraries, the Windows platform plugin,
# the Windows Vista style, the GIF, ICO, JPEG, WebP and TIFF image plugins, the libraries
# the program loads itself (libzip, libheif) or links (libdeflate, libjpeg-turbo), and every
# DLL these import in turn, the MinGW-w64 runtime among them, stripped. A qt.conf is not
# needed: Qt finds its plugins beside the executable. Prints the sizes.
#
# Usage: scripts/windows/stage-runtime.sh DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

[[ $# -eq 1 ]] || die "usage: stage-runtime.sh DIR"
dest="$1"
[[ -f "$windows_cache/prefixes.cmake" ]] ||
    die "no dependency build in $windows_cache: run scripts/windows/build-dependencies.sh"
mapfile -t prefixes < <(sed -n 's/^ *"\(.*\)"$/\1/p' "$windows_cache/prefixes.cmake")
qt=""
for prefix in "${prefixes[@]}"; do
    [[ -f "$prefix/bin/Qt6Core.dll" ]] && qt="$prefix"
done
[[ -n "$qt" ]] || die "no Qt in the dependency cache"
imageformats_prefix=""
for prefix in "${prefixes[@]}"; do
    [[ -f "$prefix/plugins/imageformats/qwebp.dll" ]] && imageformats_prefix="$prefix"
done
[[ -n "$imageformats_prefix" ]] || die "no Qt image formats in the dependency cache"

# Where imported DLLs are looked for: the dependencies' bin folders, then the MinGW runtime.
search=()
for prefix in "${prefixes[@]}"; do
    search+=("$prefix/bin")
done
search+=("$(dirname "$($mingw_cxx -print-file-name=libstdc++-6.dll)")"
         "$(dirname "$($mingw_cxx -print-file-name=libwinpthread-1.dll)")")

mkdir -p "$dest"
declare -A staged=()
# stage FILE [SUBFOLDER]: copies FILE and, transitively, each DLL it imports that is found
# in the search path (the others are Windows' own).
stage() {
    local file="$1" folder="${2:-}"
    local name
    name=$(basename "$file")
    [[ -z "${staged[${folder:+$folder/}$name]:-}" ]] || return 0
    staged[${folder:+$folder/}$name]=1
    mkdir -p "$dest${folder:+/$folder}"
    cp "$file" "$dest${folder:+/$folder}/$name"
    # Debian's MinGW runtime DLLs carry their debugging information (libstdc++ 24 MB, 2 MB
    # without).
    $mingw_host-strip --strip-unneeded "$dest${folder:+/$folder}/$name"
    local import dir
    for import in $($mingw_host-objdump -p "$file" | awk '/DLL Name:/ { print $3 }'); do
        for dir in "${search[@]}"; do
            if [[ -f "$dir/$import" ]]; then
                stage "$dir/$import"
                break
            fi
        done
    done
}

for library in Qt6Core Qt6Gui Qt6Widgets; do
    stage "$qt/bin/$library.dll"
done
stage "$qt/plugins/platforms/qwindows.dll" platforms
stage "$qt/plugins/styles/qwindowsvistastyle.dll" styles
for plugin in qgif qico qjpeg; do
    stage "$qt/plugins/imageformats/$plugin.dll" imageformats
done
for plugin in qwebp qtiff; do
    stage "$imageformats_prefix/plugins/imageformats/$plugin.dll" imageformats
done
for library in libzip libheif libdeflate libjpeg-62; do
    for dir in "${search[@]}"; do
        if [[ -f "$dir/$library.dll" ]]; then
            stage "$dir/$library.dll"
            break
        fi
    done
done

(cd "$dest" && find . -type f -printf '%s %P\n' | sort -k2)
echo "total $(du -sb "$dest" | cut -f1) bytes in $(find "$dest" -type f | wc -l) files"
