#!/bin/sh
# Builds Vellomark on a Debian 12 machine (installing what is missing) and runs the whole
# test suite and the checks beside it. Exits non-zero when anything fails.
set -eu
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)

scripts/install-dependencies.sh test

echo "== Formatting"
scripts/check-format.sh

echo "== Build and unit tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLOMARK_BUILD_TESTS=ON
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

echo "== Long run (short form)"
VELLOMARK_ROBUST_BUILD=build scripts/long-run.sh 60

echo "== Sanitizers"
scripts/check-sanitizers.sh

echo "== Fuzzing"
scripts/fuzz.sh 60

echo "== Windows build check"
scripts/check-windows-build.sh

echo "== Accessibility check"
scripts/check-accessibility.sh build/app/vellomark

echo "== Debian package check"
scripts/check-debian-package.sh

echo "== Windows: the installer built from Debian's sources and tried under Wine"
# The dependencies are built once into /var/cache/vellomark-windows (about 20 minutes on a
# fresh machine) and reused after that.
scripts/build-windows.sh build-windows
tests/windows/check-windows-program.sh build-windows/Vellomark-*-setup.exe \
    build-windows/PowerPointStandIn.exe
installer_check=$(mktemp -d)
packaging/windows/check-installer.sh "$installer_check" build-windows/Vellomark-*-setup.exe \
    build-windows/stage
rm -rf "$installer_check"
tests/windows/powerpoint-standin/check-standin.sh

echo "== All checks passed"
