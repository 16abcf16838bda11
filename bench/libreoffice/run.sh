#!/bin/sh
# Runs the LibreOffice benchmark: our presenter against python-uno, warm and cold, with
# a private profile in a temporary folder, headless. Prints the medians.
#   bench/libreoffice/run.sh [BUILD_DIR] [--rounds N] [--cold-rounds M]
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
[ $# -gt 0 ] && shift
build=$(cd "$build" && pwd)
bench="$build/bench/libreoffice/bench_libreoffice"
if [ ! -x "$bench" ]; then
    echo "No $bench: configure with -DVELLOMARK_BUILD_BENCHMARKS=ON and build bench_libreoffice." >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vellomark-bench.XXXXXX")
# Ends what is left of the offices of our profile (by process id) and the folder.
cleanup() {
    for pid in $(pgrep -f -- "-env:UserInstallation=file://$work/profile" || true); do
        kill -KILL "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

HOME="$work" \
VELLOMARK_PLUGIN_PATH="$build/app/plugins" \
VELLOMARK_LIBREOFFICE_PROFILE="file://$work/profile" \
VELLOMARK_LIBREOFFICE_HEADLESS=1 \
QT_QPA_PLATFORM=offscreen \
    "$bench" "$@"
