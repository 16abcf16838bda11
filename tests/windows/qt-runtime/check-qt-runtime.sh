#!/usr/bin/env bash
# Cross-compiles a small Qt Widgets program with scripts/windows/mingw-w64.cmake against the
# Qt in the dependency cache, puts the runtime that scripts/windows/stage-runtime.sh
# collects beside it and runs it under Wine on Xvfb: the Windows platform plugin, the
# Windows Vista style and every picture format Vellomark reads must work from those files
# alone.
#
# Needs a dependency build (scripts/windows/build-dependencies.sh), Wine and Xvfb.
#
# Usage: tests/windows/qt-runtime/check-qt-runtime.sh [OUTPUT_DIR]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
if [[ $# -ge 1 ]]; then
    out="$(mkdir -p "$1" && cd "$1" && pwd)"
else
    out="$(mktemp -d)"
    trap 'wineserver -k 2>/dev/null || true; rm -rf "$out"' EXIT
fi

cmake -S "$here" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/scripts/windows/mingw-w64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
cmake --build "$out/build" >/dev/null
rm -rf "$out/program"
"$root/scripts/windows/stage-runtime.sh" "$out/program" >/dev/null
cp "$out/build/qt-runtime-check.exe" "$out/program/"

export WINEPREFIX="${WINEPREFIX:-$out/wine}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    wine wineboot -i >/dev/null 2>&1
fi
status=0
timeout 300 xvfb-run -a -s '-screen 0 1280x1024x24' wine "$out/program/qt-runtime-check.exe" \
    </dev/null 2>/dev/null | tr -d '\r' || status=$?
wineserver -k 2>/dev/null || true
exit "$status"
