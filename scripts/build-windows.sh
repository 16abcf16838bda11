#!/usr/bin/env bash
# Builds Vellomark's Windows installer on Debian: installs the Debian packages (MinGW-w64,
# NSIS, Wine, ...), builds the libraries and a cut-down Qt from Debian's source packages
# into the cache (scripts/windows/build-dependencies.sh; reused when present),
# cross-compiles Vellomark and stages it with the DLLs and plugins beside it
# (scripts/windows/build-vellomark.sh), makes the installer and builds the PowerPoint
# stand-in for the Wine checks. Prints each step's wall time. In OUTDIR:
#
#   Vellomark-VERSION-setup.exe   the installer
#   stage/                        the program as it is installed
#   build/                        the cross build
#   PowerPointStandIn.exe         PowerPoint's automation, recorded, for the Wine checks
#
# Run it under `nice -n 19` on a shared machine; it uses two jobs at most
# (VELLOMARK_WINDOWS_JOBS) and the cache in VELLOMARK_WINDOWS_CACHE
# (default /var/cache/vellomark-windows).
#
# Usage: scripts/build-windows.sh OUTDIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/windows/common.sh"

[[ $# -eq 1 ]] || die "usage: scripts/build-windows.sh OUTDIR"
mkdir -p "$1"
out="$(cd "$1" && pwd)"

start=$(now)
step=$(now)
"$windows_scripts/install-packages.sh"
say "Debian packages: $(elapsed "$step") s"

step=$(now)
"$windows_scripts/build-dependencies.sh"
say "dependencies: $(elapsed "$step") s"

step=$(now)
"$windows_scripts/build-vellomark.sh" "$out/build" "$out/stage"
say "Vellomark built and staged in $out/stage: $(elapsed "$step") s"

step=$(now)
version=$(sed -n 's/^    VERSION \([0-9.]*\)$/\1/p' "$repo_root/CMakeLists.txt")
"$repo_root/packaging/windows/make-installer.sh" "$out/stage" "$out" "$version" >&2
say "installer: $(elapsed "$step") s"

step=$(now)
$mingw_cxx -std=c++20 -Wall -Wextra -pedantic -Wshadow -Werror -O2 -municode -mwindows -static \
    -o "$out/PowerPointStandIn.exe" "$repo_root/tests/windows/powerpoint-standin/PowerPointStandIn.cpp" \
    -lole32 -loleaut32 -luuid -lshell32
say "PowerPoint stand-in: $(elapsed "$step") s"

say "total: $(elapsed "$start") s"
