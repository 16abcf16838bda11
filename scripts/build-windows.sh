#!/usr/bin/env bash
# Builds what Vellomark needs on Windows, on Debian: installs the Debian packages (MinGW-w64,
# NSIS, Wine, ...), builds the libraries and a cut-down Qt from Debian's source packages
# into the cache (scripts/windows/build-dependencies.sh; reused when present), stages the
# DLLs and plugins that go beside vellomark.exe into OUTDIR/runtime, and builds the
# PowerPoint stand-in for the Wine checks into OUTDIR. Prints each step's wall time.
#
# Vellomark itself is not cross-compiled here yet: docs/windows-build.md lists the
# changes its sources need first.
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
rm -rf "$out/runtime"
"$windows_scripts/stage-runtime.sh" "$out/runtime" | tail -n 1
say "runtime staged in $out/runtime: $(elapsed "$step") s"

step=$(now)
$mingw_cxx -std=c++20 -Wall -Wextra -pedantic -Wshadow -Werror -O2 -municode -mwindows -static \
    -o "$out/PowerPointStandIn.exe" "$repo_root/tests/windows/powerpoint-standin/PowerPointStandIn.cpp" \
    -lole32 -loleaut32 -luuid -lshell32
say "PowerPoint stand-in: $(elapsed "$step") s"

say "total: $(elapsed "$start") s"
