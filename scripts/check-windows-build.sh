#!/usr/bin/env bash
# Cross-compiles the Qt-free Windows sources with MinGW-w64 to prove they build and link
# for Windows: the PowerPoint presenter with its COM automation and the driver program,
# and the application's resource script (icon and version information).
#
# Needs Debian's g++-mingw-w64-x86-64 (x86_64-w64-mingw32-g++ and -windres); installs
# nothing itself. Qt has no MinGW build in Debian, so only Qt-free sources are built here.
#
# Usage: scripts/check-windows-build.sh [OUTPUT_DIR]   (default: a temporary directory)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cxx=x86_64-w64-mingw32-g++
windres=x86_64-w64-mingw32-windres

for tool in "$cxx" "$windres"; do
    if ! command -v "$tool" >/dev/null; then
        echo "check-windows-build: $tool not found (Debian package g++-mingw-w64-x86-64)" >&2
        exit 1
    fi
done

if [[ $# -ge 1 ]]; then
    out="$1"
    mkdir -p "$out"
else
    out="$(mktemp -d)"
    trap 'rm -rf "$out"' EXIT
fi

cxxflags=(-std=c++20 -Wall -Wextra -pedantic -Wshadow -Wnon-virtual-dtor -Werror -O2
          -I"$root/template" -I"$root/template/powerpoint")
sources=(
    template/powerpoint/AutomationObject.cpp
    template/powerpoint/PowerPointPresenter.cpp
    template/powerpoint/win/DispatchObject.cpp
    template/powerpoint/win/ppt-driver.cpp
)

objects=()
for source in "${sources[@]}"; do
    object="$out/$(basename "${source%.cpp}").o"
    "$cxx" "${cxxflags[@]}" -c "$root/$source" -o "$object"
    objects+=("$object")
    echo "compiled  $source"
done

"$cxx" -static -municode -o "$out/ppt-driver.exe" "${objects[@]}" -lole32 -loleaut32 -luuid
echo "linked    ppt-driver.exe ($(stat -c %s "$out/ppt-driver.exe") bytes)"

# The resource script is a CMake configure_file template: fill in what CMake would, and
# put it beside the icon it names.
version=$(sed -n '/^project(Vellomark/,/)/s/^ *VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
IFS=. read -r major minor patch <<<"$version"
icon="$root/app/icons/vellomark.ico"
if [[ -n "${VELLOMARK_ICON:-}" ]]; then
    icon="$VELLOMARK_ICON"
fi
if [[ ! -f "$icon" ]]; then
    echo "check-windows-build: no icon at $icon (set VELLOMARK_ICON to use another)" >&2
    exit 1
fi
cp "$icon" "$out/vellomark.ico"
sed -e "s/@PROJECT_VERSION@/$version/g" \
    -e "s/@PROJECT_VERSION_MAJOR@/$major/g" \
    -e "s/@PROJECT_VERSION_MINOR@/$minor/g" \
    -e "s/@PROJECT_VERSION_PATCH@/${patch:-0}/g" \
    "$root/app/windows/vellomark.rc.in" >"$out/vellomark.rc"
if grep -q '@[A-Z_]*@' "$out/vellomark.rc"; then
    echo "check-windows-build: vellomark.rc.in has variables this check does not fill:" >&2
    grep -o '@[A-Z_]*@' "$out/vellomark.rc" | sort -u >&2
    exit 1
fi
"$windres" --input "$out/vellomark.rc" --output "$out/vellomark.res.o" \
    --include-dir "$out"
echo "compiled  app/windows/vellomark.rc.in (version $version)"

echo "check-windows-build: OK"
