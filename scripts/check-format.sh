#!/bin/sh
# Fails when a C++ source or header of the repository does not match .clang-format, and
# names each such file. Needs Debian's clang-format.
set -eu
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
    echo "check-format: clang-format not found (Debian package clang-format)" >&2
    exit 1
fi

status=0
for file in $(git ls-files '*.cpp' '*.h'); do
    if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then
        echo "check-format: $file does not match .clang-format (clang-format -i $file)" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "check-format: every file matches .clang-format"
exit "$status"
