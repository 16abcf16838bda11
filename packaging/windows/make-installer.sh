#!/usr/bin/env bash
# Makes Vellomark's Windows installer, Vellomark-VERSION-setup.exe, from a staged program
# directory (vellomark.exe with its DLLs and plugin folders beside it), with Debian's NSIS.
# The installer lists every file it installs, and its uninstaller removes exactly those.
# Fails when the installer is larger than 25 MB.
#
# Usage: packaging/windows/make-installer.sh STAGE_DIR OUTPUT_DIR VERSION
set -euo pipefail

if [[ $# -ne 3 ]]; then
    echo "usage: make-installer.sh STAGE_DIR OUTPUT_DIR VERSION" >&2
    exit 2
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
stage="$(cd "$1" && pwd)"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
version="$3"
limit=$((25 * 1024 * 1024))

command -v makensis >/dev/null || { echo "make-installer: makensis not found (Debian nsis)" >&2; exit 1; }
[[ -f "$stage/vellomark.exe" ]] || { echo "make-installer: no vellomark.exe in $stage" >&2; exit 1; }
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "make-installer: version $version is not N.N.N" >&2; exit 1; }
if find "$stage" -name '*"*' | grep -q .; then
    echo "make-installer: a file name in $stage has a double quote" >&2
    exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The files, folder by folder; the uninstaller deletes them and then the folders, deepest
# first, each only if empty.
(
    cd "$stage"
    find . -type d | sort | while read -r dir; do
        sub="${dir#.}"
        sub="${sub#/}"
        files=$(find "$dir" -maxdepth 1 -type f | sort)
        [[ -n "$files" ]] || continue
        echo "SetOutPath \"\$INSTDIR${sub:+\\${sub//\//\\}}\""
        while read -r file; do
            echo "File \"$stage/${file#./}\""
        done <<<"$files"
    done
) >"$work/files.nsh"
(
    cd "$stage"
    find . -type f | sort | while read -r file; do
        rel="${file#./}"
        echo "Delete \"\$INSTDIR\\${rel//\//\\}\""
    done
    find . -mindepth 1 -type d | sort -r | while read -r dir; do
        rel="${dir#./}"
        echo "RMDir \"\$INSTDIR\\${rel//\//\\}\""
    done
) >"$work/unfiles.nsh"

setup="$out/Vellomark-$version-setup.exe"
makensis -V2 -NOCD -DVERSION="$version" -DFILES="$work/files.nsh" \
    -DUNFILES="$work/unfiles.nsh" -DOUTFILE="$setup" -DICON="$here/../../app/icons/vellomark.ico" \
    "$here/vellomark.nsi"
size=$(stat -c %s "$setup")
echo "make-installer: $setup ($size bytes, $(find "$stage" -type f | wc -l) files)"
if [[ $size -gt $limit ]]; then
    echo "make-installer: the installer is larger than 25 MB" >&2
    exit 1
fi
