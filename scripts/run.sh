#!/bin/sh
# Builds Vellomark on a Debian 12 machine (installing what is missing) and starts it.
# Arguments are handed to the program, e.g. scripts/run.sh --presenter builtin
set -eu
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLOMARK_BUILD_TESTS=OFF
cmake --build build
exec build/app/vellomark "$@"
