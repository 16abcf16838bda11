#!/usr/bin/env bash
# Builds the libraries that Vellomark needs on Windows and that Debian has no MinGW build
# of, from Debian's own source packages (Debian's patches applied), with MinGW-w64:
# zlib, libdeflate, libjpeg-turbo, libzip, libwebp, libtiff, libde265, libheif, Qt's base
# module (cut down to Core, Gui and Widgets with the Windows platform, style and image
# format plugins) and Qt's image formats (WebP and TIFF).
#
# Each lands in a cache directory of its own, $VELLOMARK_WINDOWS_CACHE (default
# /var/cache/vellomark-windows), named after the dependency, its Debian version and a hash
# of how it is built (its recipe in deps/, the toolchain, the compiler and what it is built
# against): present, it is used as it is; absent, it is built. A build happens in a
# temporary directory and moves into place only when complete, so an interrupted run
# leaves nothing half-made and a rerun starts that dependency again.
#
# Prints each dependency's wall time and the total; writes the list of prefixes into
# $VELLOMARK_WINDOWS_CACHE/prefixes.cmake for scripts/windows/mingw-w64.cmake.
#
# Usage: scripts/windows/build-dependencies.sh [NAME...]   (default: all, in order)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$windows_scripts/debian-source.sh"

all_dependencies=(zlib libdeflate libjpeg-turbo libzip libwebp tiff libde265 libheif
                  qt6-base qt6-imageformats)
if [[ $# -gt 0 ]]; then
    wanted=("$@")
else
    wanted=("${all_dependencies[@]}")
fi

for tool in "$mingw_cc" "$mingw_cxx" cmake ninja nasm dpkg-source; do
    command -v "$tool" >/dev/null ||
        die "$tool not found: run scripts/windows/install-packages.sh"
done

mkdir -p "$windows_cache"
exec 9>"$windows_cache/.lock"
flock -n 9 || { say "waiting for another build in $windows_cache"; flock 9; }

# Left by an interrupted run (none can be running: we hold the lock).
rm -rf "$windows_cache/tmp"
mkdir -p "$windows_cache/tmp" "$windows_cache/timings"

total_start=$(now)
debian_sources_update

compiler_id="$($mingw_cxx --version | head -n 1)"
declare -A prefix_of=()
report=()

# cmake_dependency SOURCE BUILD PREFIX STAGE [CMAKE OPTION...]: configures, builds and
# installs (stripped) a CMake project for Windows against the dependencies built so far.
cmake_dependency() {
    local source="$1" build="$2" prefix="$3" stage="$4"
    shift 4
    local prefixes
    prefixes="$(IFS=';'; echo "${dependency_prefixes[*]}")"
    cmake -S "$source" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" \
        -DVELLOMARK_WINDOWS_PREFIXES="$prefixes" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=ON \
        "$@"
    cmake --build "$build" --parallel "$windows_jobs"
    DESTDIR="$stage" cmake --install "$build" --strip
}

# build_one NAME: reuses or builds one dependency; sets prefix_of[NAME].
build_one() {
    local name="$1"
    local recipe="$windows_scripts/deps/$name.sh"
    [[ -f "$recipe" ]] || die "no recipe for $name"

    # Each recipe sets source_package and depends and defines build_dependency.
    local source_package="" depends=()
    unset -f build_dependency
    source "$recipe"

    local dependency_prefixes=() dependency
    for dependency in "${depends[@]}"; do
        [[ -n "${prefix_of[$dependency]:-}" ]] || build_one "$dependency"
        dependency_prefixes+=("${prefix_of[$dependency]}")
    done
    # build_one of a dependency sourced its own recipe: read ours again.
    source "$recipe"

    local hash
    hash=$({
        cat "$recipe" "$windows_toolchain"
        declare -f cmake_dependency
        echo "$compiler_id"
        printf '%s\n' "${dependency_prefixes[@]}"
    } | sha256sum | cut -c1-10)

    local versions version start=$(now)
    versions=$(debian_source_versions "$source_package")
    [[ -n "$versions" ]] || die "Debian has no source package $source_package"
    for version in $versions; do
        local key="$name-${version#*:}-$hash"
        local prefix="$windows_cache/$key"
        if [[ -d "$prefix" ]]; then
            prefix_of[$name]="$prefix"
            report+=("$(printf '%-18s %-28s cached' "$name" "$version")")
            say "$name $version: cached ($prefix)"
            return
        fi
        if ! debian_source_fetch "$source_package" "$version"; then
            say "$name $version: not in the archive, trying an older version"
            continue
        fi

        say "$name $version: building"
        local work
        work=$(mktemp -d "$windows_cache/tmp/$key.XXXXXX")
        debian_source_extract "$source_package" "$version" "$work/source"
        mkdir -p "$work/build" "$work/stage"
        # Not as part of an `||` list: there bash would ignore `set -e` in the subshell and
        # go on after a failing step.
        local status
        set +e
        (
            set -e
            cd "$work/build"
            build_dependency "$work/source" "$work/build" "$prefix" "$work/stage"
        ) >"$work/build.log" 2>&1
        status=$?
        set -e
        if [[ $status -ne 0 ]]; then
            tail -n 40 "$work/build.log" >&2
            die "$name $version failed; the whole log: $work/build.log"
        fi
        [[ -d "$work/stage$prefix" ]] || die "$name $version installed nothing"
        cp "$work/build.log" "$work/stage$prefix/build.log"
        # Ninja's record of each step's time, for finding where a build's time goes.
        [[ -f "$work/build/.ninja_log" ]] && cp "$work/build/.ninja_log" "$work/stage$prefix/build.ninja_log"
        mv "$work/stage$prefix" "$prefix"
        rm -rf "$work"

        local seconds
        seconds=$(elapsed "$start")
        echo "$seconds" >"$windows_cache/timings/$key"
        prefix_of[$name]="$prefix"
        report+=("$(printf '%-18s %-28s built in %6.1f s' "$name" "$version" "$seconds")")
        say "$name $version: built in $seconds s ($prefix)"
        return
    done
    die "no version of $source_package could be fetched ($(echo $versions))"
}

for name in "${wanted[@]}"; do
    [[ -n "${prefix_of[$name]:-}" ]] || build_one "$name"
done

printf '%s\n' "${report[@]}"
printf 'total %s s\n' "$(elapsed "$total_start")"

# A list of part of the dependencies would mislead a later build of Vellomark.
[[ $# -gt 0 ]] && exit 0

{
    echo "# Written by scripts/windows/build-dependencies.sh: the Windows libraries it built last."
    printf 'set(VELLOMARK_WINDOWS_PREFIXES\n'
    for name in "${all_dependencies[@]}"; do
        [[ -n "${prefix_of[$name]:-}" ]] && printf '    "%s"\n' "${prefix_of[$name]}"
    done
    printf ')\n'
} >"$windows_cache/prefixes.cmake.new"
mv "$windows_cache/prefixes.cmake.new" "$windows_cache/prefixes.cmake"

