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

# UNO objects that live in the office reach us as proxies that the UNO runtime makes at
# run time, with vtables and type information of its own making: the vptr check of
# UndefinedBehaviorSanitizer takes every call on them for a call on a wrong object
# ("object has invalid vptr"), and in a build that stops at the first finding it cannot
# be suppressed at run time. So the code that talks UNO (the LibreOffice presenter and
# its tests, folders named libreoffice) is compiled without that one check; ASan and
# every other check stay on there, and the vptr check stays on everywhere else. The
# compiler launcher adds the flag last, after the project's own sanitizer flags.
mkdir -p "$build"
build=$(cd "$build" && pwd)
launcher=$build/compile-without-vptr-for-uno.sh
cat >"$launcher" <<'LAUNCHER'
#!/bin/sh
source=""
previous=""
for argument in "$@"; do
    [ "$previous" = "-c" ] && source=$argument
    previous=$argument
done
case "$source" in
*/libreoffice/*) exec "$@" -fno-sanitize=vptr ;;
esac
exec "$@"
LAUNCHER
chmod +x "$launcher"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVELLOMARK_SANITIZE=ON -DVELLOMARK_BUILD_TESTS=ON \
    "-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher" >/dev/null
cmake --build "$build" -j "$jobs"

ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
