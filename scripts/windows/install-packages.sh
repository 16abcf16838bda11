#!/usr/bin/env bash
# Installs the Debian packages that the Windows build and its checks need, only those that
# are missing: the MinGW-w64 compilers (POSIX threads, as Qt needs std::thread), NASM for
# libjpeg-turbo's SIMD code, CMake and Ninja, the host Qt whose moc, rcc and uic the cross
# build uses, NSIS for the installer, Wine with Xvfb, xdotool, ImageMagick, tesseract,
# unzip, xmllint and poppler to try it and look at what it shows, and what
# fetching Debian source packages needs.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    nasm cmake ninja-build make pkgconf perl python3 xz-utils bzip2 ccache
    qt6-base-dev qt6-base-dev-tools
    dpkg-dev apt
    nsis
    wine wine64 xvfb xdotool imagemagick tesseract-ocr tesseract-ocr-eng unzip libxml2-utils
    poppler-utils
)

missing=()
for package in "${packages[@]}"; do
    if [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) != installed ]]; then
        missing+=("$package")
    fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
    say "Debian packages: all there"
    exit 0
fi

say "installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
as_root apt-get update -q
as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
