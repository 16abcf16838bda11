#!/bin/sh
# The long run: RUNS clicks of "Start Creating Template" in one process (default 500),
# the builder driving the built-in engine into a temporary documents folder, each click
# taking the next of the 39 backgrounds from the picture stores. Prints the resident and
# peak resident memory at two points and the time a click takes, and fails when a
# template is missing or named twice, when a temporary file stays behind, when anything
# is reported, or when memory keeps growing between the two points.
#
# Usage: scripts/long-run.sh [runs]        (CI's short form: scripts/long-run.sh 60)
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
runs=${1:-500}
build=${VELLOMARK_ROBUST_BUILD:-$root/build-robust}
jobs=${VELLOMARK_JOBS:-$(nproc 2>/dev/null || echo 2)}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLOMARK_BUILD_TESTS=ON \
    >/dev/null
cmake --build "$build" -j "$jobs" --target vellomark_builder_driver

# Memory is compared between a point after the caches have filled (every background
# seen once at least) and the end.
if [ "$runs" -ge 100 ]; then first=50; else first=$(( runs < 40 ? runs : 40 )); fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
documents=$work/Documents/Vellomark
mkdir -p "$work/temp"

start=$(date +%s.%N)
status=0
QT_QPA_PLATFORM=offscreen "$build/tests/robustness/vellomark_builder_driver" \
    --documents "$documents" --temp "$work/temp" --runs "$runs" \
    --memory-at "$first,$runs" >"$work/out" || status=$?
end=$(date +%s.%N)

problems=""
[ "$status" -eq 0 ] || problems="$problems; the driver exited with $status"
if grep -E '^(failed|report): ' "$work/out" | head -n 5 | grep -q .; then
    problems="$problems; failures: $(grep -E '^(failed|report): ' "$work/out" | head -n 3 | tr '\n' ' ')"
fi
grep -q '^busy$' "$work/out" && problems="$problems; the builder stayed busy"
written=$(grep -c '^written: ' "$work/out" || true)
distinct=$(sed -n 's/^written: //p' "$work/out" | sort -u | wc -l)
present=$(find "$documents" -maxdepth 1 -type f -name 'Vellomark Template*.potx' 2>/dev/null | wc -l)
others=$(find "$documents" -mindepth 1 ! -name 'Vellomark Template*.potx' 2>/dev/null | wc -l)
left=$(find "$work/temp" -mindepth 1 | wc -l)
[ "$written" -eq "$runs" ] || problems="$problems; $written templates announced for $runs runs"
[ "$distinct" -eq "$runs" ] || problems="$problems; only $distinct distinct names"
[ "$present" -eq "$runs" ] || problems="$problems; $present templates in the folder"
[ "$others" -eq 0 ] || problems="$problems; $others other files in the documents folder"
[ "$left" -eq 0 ] || problems="$problems; $left files left in the temporary folder"

set -- $(sed -n "s/^memory: $first //p" "$work/out") 0 0
rss_first=$1 peak_first=$2
set -- $(sed -n "s/^memory: $runs //p" "$work/out") 0 0
rss_last=$1 peak_last=$2
timing=$(awk -v s="$start" -v e="$end" -v n="$runs" 'BEGIN { printf "%.1f s (%.0f ms a click)", e - s, 1000 * (e - s) / n }')
echo "== Long run: $runs templates in $timing"
echo "   after $first runs: resident $((rss_first / 1024)) MB, peak resident $((peak_first / 1024)) MB"
echo "   after $runs runs: resident $((rss_last / 1024)) MB, peak resident $((peak_last / 1024)) MB"
echo "   $present distinct templates, $left files left in the temporary folder"

# Resident memory moves by up to about 10 MB from click to click as the picture cache
# takes and drops backgrounds; a leak of a picture (1.5 to 5 MB) a click, or of 100 KB a
# click over the long run, goes well beyond this.
growth=$((rss_last - rss_first))
allowed=$((16384 + 64 * (runs - first)))
if [ "$runs" -gt "$first" ] && [ "$growth" -gt "$allowed" ]; then
    problems="$problems; resident memory grew by $((growth / 1024)) MB from run $first to run $runs"
fi

if [ -n "$problems" ]; then
    echo "long-run.sh: FAILED${problems}" >&2
    exit 1
fi
echo "== Long run passed"
