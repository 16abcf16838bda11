#!/bin/sh
# Builds the whole test suite with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs it. Any finding ends the test
# that made it, so the run fails. Leaks that belong to system libraries (Qt's platform
# plugins, fontconfig, the UNO runtime) are suppressed by tests/lsan.supp, which says
# why for each entry.
#
# Usage: scripts/check-sanitizers.sh [ctest arguments...]
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
build=${VELLOMARK_ASAN_BUILD:-$root/build-asan}
jobs=${VELLOMARK_JOBS:-$(nproc 2>/dev/null || echo 2)}

mkdir -p "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVELLOMARK_SANITIZE=ON -DVELLOMARK_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs"

ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
