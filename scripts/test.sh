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

echo "== All checks passed"
