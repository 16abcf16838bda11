#!/usr/bin/env bash
# Tries Vellomark's Windows installer under Wine, silently, for the current user and for
# all users: after /S it finds every file, the Start menu entry, "Open with" for each
# picture type, the program's own picture class and the Apps and features entry with its
# uninstaller; after the uninstaller's quiet command (as Apps and features runs it, with
# settings the program would have written meanwhile) and a restart (which removes the
# uninstaller's temporary copy, as on Windows) the prefix's files and its registry (the
# user's and the machine's software) are as they were before the installation.
#
# Without a SETUP argument it tries the installer of a stand-in program: a small
# vellomark.exe with a few files in folders as Qt's plugins are laid out.
#
# Usage: packaging/windows/check-installer.sh [OUTPUT_DIR [SETUP.exe STAGE_DIR]]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [[ $# -ge 1 ]]; then
    out="$(mkdir -p "$1" && cd "$1" && pwd)"
else
    out="$(mktemp -d)"
    trap 'wineserver -k 2>/dev/null || true; rm -rf "$out"' EXIT
fi

if [[ $# -ge 3 ]]; then
    setup="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
    stage="$(cd "$3" && pwd)"
else
    stage="$out/stage"
    rm -rf "$stage"
    mkdir -p "$stage/platforms" "$stage/imageformats" "$stage/styles"
    printf 'int main(void) { return 0; }\n' >"$out/stand-in.c"
    x86_64-w64-mingw32-gcc-posix -O2 -o "$stage/vellomark.exe" "$out/stand-in.c"
    for file in Qt6Core.dll platforms/qwindows.dll imageformats/qjpeg.dll \
        "styles/qwindowsvistastyle.dll"; do
        head -c 4096 /dev/urandom >"$stage/$file"
    done
    "$here/make-installer.sh" "$stage" "$out" 1.0.0 >/dev/null
    setup="$out/Vellomark-1.0.0-setup.exe"
fi

export WINEPREFIX="${WINEPREFIX:-$out/wine}"
# Without Wine's menu builder, which would mirror the Start menu entry into this machine's
# desktop menus.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    echo "preparing the Wine prefix $WINEPREFIX"
    wine wineboot -i >/dev/null 2>&1
    # A new prefix lacks the user's classes key, which Windows always has.
    wine reg add 'HKCU\Software\Classes' /f >/dev/null 2>&1
fi
wineserver -w

# shellcheck source=packaging/windows/wine-helpers.sh
source "$here/wine-helpers.sh"

wine_quiet() {
    timeout 300 wine "$@" </dev/null >/dev/null 2>&1
    local status=$?
    wineserver -w
    return "$status"
}


extensions=(.jpg .jpeg .jpe .jfif .png .bmp .dib .gif .webp .tif .tiff .heic .heif)

# mode | the registry root it writes | where the program goes | the Start menu
modes=(
    "CurrentUser|HKCU|users/$(id -un)/AppData/Local/Programs/Vellomark|users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
    "AllUsers|HKLM|Program Files/Vellomark|ProgramData/Microsoft/Windows/Start Menu/Programs"
)

for entry in "${modes[@]}"; do
    IFS='|' read -r mode root dir menu <<<"$entry"
    run="$out/$mode"
    rm -rf "$run"
    snapshot "$run/before"

    wine_quiet "$setup" /S "/$mode" || true
    installed="$WINEPREFIX/drive_c/$dir"
    uninstall_key="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vellomark"

    all_files_there() {
        (cd "$stage" && find . -type f) | while read -r file; do
            cmp -s "$stage/$file" "$installed/$file" || { echo "  missing or different: $file"; return 1; }
        done
    }
    check "$mode: every file of the program in $dir" all_files_there
    check "$mode: the uninstaller beside it" test -f "$installed/uninstall.exe"
    check "$mode: the Start menu entry" test -f "$WINEPREFIX/drive_c/$menu/Vellomark.lnk"

    location=$(reg_value "$uninstall_key" InstallLocation)
    check "$mode: Apps and features lists Vellomark 1.0.0 at its place" \
        test "$(reg_value "$uninstall_key" DisplayName) $(reg_value "$uninstall_key" DisplayVersion) $(unixpath "$location")" \
        == "Vellomark 1.0.0 $installed"
    check "$mode: a quiet uninstaller for this scope" \
        test "$(reg_value "$uninstall_key" QuietUninstallString)" == "\"$location\\uninstall.exe\" /$mode /S"

    command="\"$location\\vellomark.exe\" \"%1\""
    check "$mode: the picture class opens the picture with Vellomark" \
        test "$(reg_default "$root\\Software\\Classes\\Vellomark.Picture\\shell\\open\\command")" == "$command"
    check "$mode: Vellomark is an application Explorer offers" \
        test "$(reg_default "$root\\Software\\Classes\\Applications\\vellomark.exe\\shell\\open\\command")" == "$command"
    open_with_everywhere() {
        local extension
        for extension in "${extensions[@]}"; do
            wine reg query "$root\\Software\\Classes\\$extension\\OpenWithProgids" /v Vellomark.Picture \
                >/dev/null 2>&1 || { echo "  not offered for $extension"; return 1; }
            wine reg query "$root\\Software\\Classes\\Applications\\vellomark.exe\\SupportedTypes" \
                /v "$extension" >/dev/null 2>&1 || { echo "  $extension not a supported type"; return 1; }
        done
    }
    check "$mode: \"Open with\" for ${extensions[*]}" open_with_everywhere

    # What the program leaves while it is used: its settings (QSettings).
    wine_quiet reg add 'HKCU\Software\Vellomark\vellomark' /v slideShape /d 16:9 /f

    quiet=$(reg_value "$uninstall_key" QuietUninstallString)
    uninstaller="${quiet%%\" *}"
    uninstaller="${uninstaller#\"}"
    # shellcheck disable=SC2086 # the switches after the quoted program
    wine_quiet "$uninstaller" ${quiet#*\" } || true
    # A restart: Wine carries out what was left for it, as Windows does.
    wine_quiet wineboot -r
    snapshot "$run/after"
    nothing_left() {
        local part ok=0
        for part in files.txt hkcu.txt hklm.txt; do
            if ! diff "$run/before/$part" "$run/after/$part" >"$run/$part.diff"; then
                echo "  left in $part:"
                head -n 20 "$run/$part.diff" | sed 's/^/    /'
                ok=1
            fi
        done
        return "$ok"
    }
    check "$mode: uninstalled, nothing is left behind" nothing_left
done

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
