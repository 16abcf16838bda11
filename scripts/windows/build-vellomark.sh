#!/usr/bin/env bash
# Cross-compiles Vellomark for Windows against the dependency cache (the whole window, the
# built-in engine and the PowerPoint presenter; LibreOffice's UNO has no MinGW build, and
# the face finder needs OpenCV, which neither has here) and stages the program as it is
# installed: vellomark.exe stripped, with every DLL and plugin it needs beside it. Fails
# when vellomark.exe imports a DLL that is neither staged nor Windows' own.
#
# Compiles through ccache where it is installed, its cache in the dependency cache, so a
# fresh clone builds again in a fraction of the time.
#
# Usage: scripts/windows/build-vellomark.sh BUILD_DIR STAGE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

[[ $# -eq 2 ]] || die "usage: build-vellomark.sh BUILD_DIR STAGE_DIR"
build="$1"
stage="$2"
[[ -f "$windows_cache/prefixes.cmake" ]] ||
    die "no dependency build in $windows_cache: run scripts/windows/build-dependencies.sh"

launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_DIR="$windows_cache/ccache" CCACHE_BASEDIR="$repo_root"
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S "$repo_root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DVELLOMARK_BUILD_TESTS=OFF -DVELLOMARK_WITH_LIBREOFFICE=OFF -DVELLOMARK_WITH_FACES=OFF \
    "${launcher[@]}" >"$build.configure.log" 2>&1 ||
    { tail -n 30 "$build.configure.log" >&2; die "configuring the Windows build failed"; }
cmake --build "$build" -j "$windows_jobs" --target vellomark

rm -rf "$stage"
"$windows_scripts/stage-runtime.sh" "$stage" >/dev/null
cp "$build/app/vellomark.exe" "$stage/vellomark.exe"
$mingw_host-strip --strip-unneeded "$stage/vellomark.exe"

# Every DLL the program imports is beside it or one of Windows' own.
missing=()
for import in $($mingw_host-objdump -p "$stage/vellomark.exe" | awk '/DLL Name:/ { print $3 }'); do
    [[ -f "$stage/$import" ]] && continue
    case "${import,,}" in
        kernel32.dll | user32.dll | gdi32.dll | shell32.dll | ole32.dll | oleaut32.dll | \
            advapi32.dll | msvcrt.dll | api-ms-win-*) ;;
        *) missing+=("$import") ;;
    esac
done
[[ ${#missing[@]} -eq 0 ]] || die "vellomark.exe imports DLLs that are not staged: ${missing[*]}"
say "vellomark.exe: $(stat -c %s "$stage/vellomark.exe") bytes; staged $(find "$stage" -type f | wc -l) files, $(du -sb "$stage" | cut -f1) bytes"
