#!/usr/bin/env bash
# Cross-compiles the Qt-free Windows sources with MinGW-w64 to prove they build and link
# for Windows: the PowerPoint presenter with its COM automation, the driver program, the
# check of the COM side, and the application's resource script (icon and version
# information). Where Wine is installed, it also runs the check of the COM side.
#
# Needs Debian's g++-mingw-w64-x86-64 (x86_64-w64-mingw32-g++ and -windres); Wine
# (wine64) is optional. Installs nothing itself. Qt has no MinGW build in Debian, so only
# Qt-free sources are built here.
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
          -I"$root")

# compile NAME SOURCE: compiles SOURCE into $out/NAME.o
compile() {
    "$cxx" "${cxxflags[@]}" -c "$root/$2" -o "$out/$1.o"
    echo "compiled  $2"
}

link() {
    local exe="$1"
    shift
    "$cxx" -static -o "$out/$exe" "$@" -lole32 -loleaut32 -luuid
    echo "linked    $exe ($(stat -c %s "$out/$exe") bytes)"
}

compile AutomationObject template/powerpoint/AutomationObject.cpp
compile PowerPointObjectModel template/powerpoint/PowerPointObjectModel.cpp
compile PowerPointPresenter template/powerpoint/PowerPointPresenter.cpp
compile DispatchObject template/powerpoint/win/DispatchObject.cpp
compile ppt-driver template/powerpoint/win/ppt-driver.cpp
compile DispatchObjectCheck tests/template/powerpoint/win/DispatchObjectCheck.cpp
presenter=("$out/AutomationObject.o" "$out/PowerPointObjectModel.o" "$out/PowerPointPresenter.o"
           "$out/DispatchObject.o")
link ppt-driver.exe -municode "$out/ppt-driver.o" "${presenter[@]}"
link dispatch-check.exe "$out/DispatchObjectCheck.o" "${presenter[@]}"

# Wine runs the check of the COM side (not PowerPoint: that needs Windows and Office).
wine="${WINE:-}"
if [[ -z "$wine" ]]; then
    for candidate in wine64 wine /usr/lib/wine/wine64; do
        if command -v "$candidate" >/dev/null; then
            wine="$candidate"
            break
        fi
    done
fi
if [[ -n "$wine" ]]; then
    # A prefix of its own (about 20 s to set up), without the .NET and HTML engines that
    # Wine would otherwise offer to download.
    export WINEPREFIX="${WINEPREFIX:-$out/wine}"
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$WINEPREFIX"
    echo "running   dispatch-check.exe under $wine"
    if ! timeout 300 "$wine" "$out/dispatch-check.exe" 2>/dev/null </dev/null | tr -d '\r'; then
        echo "check-windows-build: dispatch-check.exe failed" >&2
        exit 1
    fi
else
    echo "not run   dispatch-check.exe (no Wine here)"
fi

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
sed -e "s/@PROJECT_VERSION@/$version/g" "$root/app/windows/vellomark.manifest" \
    >"$out/vellomark.manifest"
if grep -q '@[A-Z_]*@' "$out/vellomark.rc" "$out/vellomark.manifest"; then
    echo "check-windows-build: the resources have variables this check does not fill:" >&2
    grep -ho '@[A-Z_]*@' "$out/vellomark.rc" "$out/vellomark.manifest" | sort -u >&2
    exit 1
fi
"$windres" --input "$out/vellomark.rc" --output "$out/vellomark.res.o" \
    --include-dir "$out"
echo "compiled  app/windows/vellomark.rc.in (version $version)"

echo "check-windows-build: OK"
