#!/bin/sh
# Installs the Debian 12 packages that Vellomark needs: "run" for building and running
# the program, "test" for everything the test suite and its checks use as well.
# Installs only what is missing; uses sudo when not run as root.
set -eu

mode=${1:-run}

run_packages="build-essential cmake ninja-build pkg-config git
  qt6-base-dev libzip-dev libdeflate-dev libreoffice-dev fonts-liberation2 xdg-utils
  fonts-crosextra-carlito fonts-crosextra-caladea libopencv-objdetect-dev opencv-data
  qt6-image-formats-plugins libheif-dev libjpeg-dev"
test_packages="python3 python3-imageio libxml2-utils poppler-utils libreoffice-impress python3-uno
  xvfb xauth xdotool imagemagick dbus-x11 at-spi2-core python3-pyatspi
  g++-mingw-w64-x86-64 clang clang-format libclang-rt-14-dev libbenchmark-dev
  desktop-file-utils appstream dpkg-dev file libjpeg-turbo-progs libheif-examples"

case "$mode" in
run) packages=$run_packages ;;
test) packages="$run_packages $test_packages" ;;
*) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "Installing:$missing"
$sudo apt-get update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
