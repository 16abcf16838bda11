# Shared by the Windows build scripts (sourced, not run): where things are, the MinGW-w64
# tools, logging and timing.

windows_scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo_root="$(cd "$windows_scripts/../.." && pwd)"

# Everything built for Windows lives outside the tree, one directory per dependency and
# version, so that work trees and later runs share it.
windows_cache="${VELLOMARK_WINDOWS_CACHE:-/var/cache/vellomark-windows}"
# Two cores here and in CI; never more than two jobs.
windows_jobs="${VELLOMARK_WINDOWS_JOBS:-2}"

mingw_host=x86_64-w64-mingw32
mingw_cc=$mingw_host-gcc-posix
mingw_cxx=$mingw_host-g++-posix
windows_toolchain="$windows_scripts/mingw-w64.cmake"

say() {
    echo "build-windows: $*" >&2
}

die() {
    say "$*"
    exit 1
}

# Seconds since the epoch, with fractions, for the timing report.
now() {
    date +%s.%N
}

# elapsed START: seconds since START, one decimal.
elapsed() {
    awk -v start="$1" -v end="$(now)" 'BEGIN { printf "%.1f", end - start }'
}

# as_root COMMAND...: runs COMMAND as root (through sudo unless already root).
as_root() {
    if [[ $(id -u) -eq 0 ]]; then
        "$@"
    else
        sudo "$@"
    fi
}
