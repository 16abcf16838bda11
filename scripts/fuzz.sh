#!/bin/sh
# Builds the libFuzzer targets (fuzz/) with clang into build-fuzz/ and runs each for the
# given number of seconds (default 60), one after the other, starting from seeds made by
# the tests' own fixtures. A crash, a leak, undefined behaviour, a time-out or running
# out of memory stops that target; its input is kept under build-fuzz/findings/ and the
# script exits non-zero after the other targets have run. What the fuzzers learn is kept
# in build-fuzz/corpus/ for the next run.
#
# Usage: scripts/fuzz.sh [seconds] [target...]
#        targets: fuzz_cursorfile fuzz_skinfile fuzz_handedoverpicture fuzz_pictureloader
#                 (default: all four)
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-fuzz_cursorfile fuzz_skinfile fuzz_handedoverpicture fuzz_pictureloader}
build=${VELLOMARK_FUZZ_BUILD:-$root/build-fuzz}
jobs=${VELLOMARK_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Debug keeps Qt's and our assertions; -O1 keeps the fuzzers fast enough.
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DVELLOMARK_FUZZ=ON -DVELLOMARK_BUILD_TESTS=OFF \
    -DVELLOMARK_WITH_LIBREOFFICE=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target fuzz_seeds $targets

# Leaks inside system libraries are known and suppressed (tests/lsan.supp says why).
# intercept_tls_get_addr=0: see scripts/check-sanitizers.sh (the leak check's tracer
# crashes on a misread dynamic TLS block in this sanitizer runtime).
ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:allocator_may_return_null=1:intercept_tls_get_addr=0"
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS QT_QPA_PLATFORM

# The seed writer is built like the fuzzers, so it runs under the same suppressions (the
# HEVC encoder it makes HEIC seeds with keeps its tables).
seeds=$build/seeds
rm -rf "$seeds"
"$build/fuzz/fuzz_seeds" "$seeds"
mkdir -p "$build/findings" "$build/logs"

failed=""
for target in $targets; do
    dictionary=""
    case $target in
    fuzz_cursorfile) kind=cursor ;;
    fuzz_skinfile) kind=skin; dictionary=-dict=$root/fuzz/skin.dict ;;
    fuzz_handedoverpicture) kind=picture; dictionary=-dict=$root/fuzz/picture.dict ;;
    fuzz_pictureloader) kind=picture-loader; dictionary=-dict=$root/fuzz/picture-loader.dict ;;
    *) echo "fuzz.sh: unknown target $target" >&2; exit 2 ;;
    esac
    corpus=$build/corpus/$kind
    log=$build/logs/$target.log
    mkdir -p "$corpus"
    echo "== $target for $seconds s"
    status=0
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -keep_seed=1 \
        -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
        $dictionary "$corpus" "$seeds/$kind" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    cover=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1)
    echo "   $target: ${runs:-?} executions, $cover, corpus $(ls "$corpus" | wc -l) inputs, exit status $status"
    if [ "$status" -ne 0 ]; then
        failed="$failed $target"
        grep -E 'ERROR|SUMMARY|Test unit written|==[0-9]+==' "$log" | head -n 20 || true
        echo "   the whole log: $log"
    fi
done

if [ -n "$failed" ]; then
    echo "fuzz.sh: findings in:$failed (inputs in $build/findings)" >&2
    exit 1
fi
echo "== No findings"
