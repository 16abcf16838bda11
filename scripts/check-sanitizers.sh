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

# intercept_tls_get_addr=0: the __tls_get_addr interceptor of GCC 12's (and LLVM 16's and
# older) sanitizer runtime takes a dynamic TLS block that happens to start 16 bytes into a
# page for an old glibc's header and reads a bogus range from before it; the leak check's
# tracer then dies with "Tracer caught signal 11" after every test has passed. Where the
# block lands depends on the heap layout, so the crash comes and goes with unrelated
# changes. Static TLS and every thread's stack are still scanned.
ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:intercept_tls_get_addr=0"
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
