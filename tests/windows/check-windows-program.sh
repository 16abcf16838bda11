#!/usr/bin/env bash
# Tries the Windows program as a person gets it, under Wine in a new prefix on a display of
# its own (Xvfb), against the Linux build of the same sources:
#
#  - the installer, silent for the current user, puts vellomark.exe in the user's programs
#    folder, found through its Apps and features entry;
#  - the command line: --list, --help and a usage error as on Linux;
#  - --export of a background writes a template that passes the OOXML check, has the
#    Linux template's parts and renders in LibreOffice as the Linux one does; a photograph
#    with EXIF orientation 6 comes out upright;
#  - the window looks as the Linux window does (both screenshots are kept in OUT);
#  - with the PowerPoint stand-in registered, a click on "Start Creating Template" makes
#    the stand-in record what recording-builder writes down on Linux for the same
#    background, shape and design; "auto" drives the stand-in too, and without it makes
#    the template with the built-in engine;
#  - the uninstaller's quiet command leaves nothing of what the installer made.
#
# Needs Wine, Xvfb, xdotool, ImageMagick, LibreOffice, poppler-utils, unzip, python3 and
# xmllint, and reads what the window says with tesseract-ocr where installed (those checks
# are skipped without it); the Linux build with its tools (build/app/vellomark and
# build/tests/windows/recording-builder/recording-builder, or VELLOMARK_LINUX and
# VELLOMARK_RECORDING_BUILDER) and the OOXML check (tests/support/ooxml-check, or the
# folder OOXML_CHECK names).
#
# Usage: tests/windows/check-windows-program.sh [OUTPUT_DIR] SETUP.exe STANDIN.exe
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
started=$SECONDS

if [[ $# -eq 3 ]]; then
    out="$(mkdir -p "$1" && cd "$1" && pwd)"
    shift
    keep_out=1
elif [[ $# -eq 2 ]]; then
    out="$(mktemp -d)"
    keep_out=0
else
    echo "usage: $0 [OUTPUT_DIR] SETUP.exe STANDIN.exe" >&2
    exit 2
fi
absolute() {
    echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
}
setup="$(absolute "$1")"
standin="$(absolute "$2")"
linux_vellomark="${VELLOMARK_LINUX:-$root/build/app/vellomark}"
recording_builder="${VELLOMARK_RECORDING_BUILDER:-$root/build/tests/windows/recording-builder/recording-builder}"
ooxml_check="${OOXML_CHECK:-$root/tests/support/ooxml-check}/ooxml_check.py"
for needed in "$setup" "$standin" "$linux_vellomark" "$recording_builder" "$ooxml_check"; do
    if [[ ! -f "$needed" ]]; then
        echo "check-windows-program: $needed not found" >&2
        exit 2
    fi
done
for tool in wine wineserver Xvfb xdotool import compare identify soffice pdftoppm unzip xmllint; do
    if ! command -v "$tool" >/dev/null; then
        echo "check-windows-program: $tool not found" >&2
        exit 2
    fi
done

# Everything of this run under OUT: the Wine prefix, and a home of its own, so that the Linux
# program starts with its first settings as the new prefix's program does, LibreOffice
# with a profile of its own, and the prefix's Documents folder, which Wine links to HOME,
# is not this machine's.
export HOME="$out/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache"
rm -rf "$HOME" "$out/wine"
mkdir -p "$HOME"
export WINEPREFIX="$out/wine"
# Without the .NET and HTML engines Wine would offer to download, and without Wine's menu
# builder, which would mirror the Start menu entry into this machine's desktop menus.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
unset QT_QPA_PLATFORM

xvfb_pid=""
linux_pid=""
cleanup() {
    if [[ -n "$linux_pid" ]]; then kill "$linux_pid" 2>/dev/null || true; fi
    wineserver -k 2>/dev/null || true
    if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    if [[ $keep_out -eq 0 ]]; then rm -rf "$out"; fi
}
trap cleanup EXIT

# wait_until SECONDS COMMAND...: runs COMMAND every 0.2 s until it succeeds; fails when it
# has not within SECONDS.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}

# at_most VALUE LIMIT: VALUE is a number no larger than LIMIT.
at_most() {
    [[ -n "$1" ]] && awk -v value="$1" -v limit="$2" 'BEGIN { exit !(value + 0 <= limit + 0) }'
}
section() {
    echo "== $1 (at $((SECONDS - started)) s)"
}

# The display: Xvfb picks a free one and says which.
section "display and Wine prefix"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/xvfb.display" \
    >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
if ! wait_until 30 test -s "$out/xvfb.display"; then
    echo "check-windows-program: Xvfb did not start: $(cat "$out/xvfb.log")" >&2
    exit 1
fi
DISPLAY=":$(head -n 1 "$out/xvfb.display")"
export DISPLAY

timeout 300 wine wineboot -i >/dev/null 2>&1
# A new prefix lacks the user's classes key, which Windows always has.
wine reg add 'HKCU\Software\Classes' /f >/dev/null 2>&1
wineserver -w

# shellcheck source=packaging/windows/wine-helpers.sh
source "$root/packaging/windows/wine-helpers.sh"

# run_wine OUT ERR PROGRAM ARGUMENT...: runs a Windows program to its end, its output
# without CRs in OUT and ERR; returns its exit code.
run_wine() {
    local stdout="$1" stderr="$2" status=0
    shift 2
    timeout 180 wine "$@" </dev/null >"$stdout.raw" 2>"$stderr.raw" || status=$?
    tr -d '\r' <"$stdout.raw" >"$stdout"
    tr -d '\r' <"$stderr.raw" >"$stderr"
    rm -f "$stdout.raw" "$stderr.raw"
    return "$status"
}

# The Linux program with the settings it starts with.
linux() {
    timeout 180 "$linux_vellomark" "$@" </dev/null
}

user="$(id -un)"
documents="$WINEPREFIX/drive_c/users/$user/Documents"

# ---- the installation --------------------------------------------------------------------
section "installation"
snapshot "$out/before-install"
timeout 300 wine "$setup" /S /CurrentUser </dev/null >/dev/null 2>&1 || true
wineserver -w
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vellomark'
location="$(reg_value "$uninstall_key" InstallLocation)"
installed=""
[[ -n "$location" ]] && installed="$(unixpath "$location")"
expected_folder="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Vellomark"
program="$installed/vellomark.exe"
if [[ -n "$installed" && "$installed" -ef "$expected_folder" && -f "$program" ]]; then
    pass "installed for the current user: $location\\vellomark.exe"
else
    fail "installed for the current user: InstallLocation \"$location\", expected $expected_folder with vellomark.exe: $(find "$expected_folder" -maxdepth 1 2>&1 | head -n 5)"
    echo "$passed passed, $failed failed, $skipped skipped"
    exit 1
fi

# ---- the command line --------------------------------------------------------------------
section "command line"
cli="$out/command-line"
mkdir -p "$cli"
# cli_case NAME ARGUMENT...: the program's exit code, output and errors (NAME.status,
# NAME.out, NAME.err), and the Linux program's (linux-NAME.*).
cli_case() {
    local name="$1" status=0
    shift
    run_wine "$cli/$name.out" "$cli/$name.err" "$program" "$@" || status=$?
    echo "$status" >"$cli/$name.status"
    status=0
    linux "$@" >"$cli/linux-$name.out" 2>"$cli/linux-$name.err" || status=$?
    echo "$status" >"$cli/linux-$name.status"
}
cli_case list --list
cli_case help --help
cli_case usage --slides 5:4

lists_backgrounds() {
    [[ "$(cat "$cli/list.status")" -eq 0 && "$(wc -l <"$cli/list.out")" -eq 39 ]] &&
        diff -u "$cli/linux-list.out" "$cli/list.out"
}
check "--list prints the 39 backgrounds as on Linux (exit $(cat "$cli/list.status"), $(wc -l <"$cli/list.out") lines)" \
    lists_backgrounds

options() {
    grep -o -- '--[a-z-]*' "$1" | sort -u
}
prints_help() {
    [[ "$(cat "$cli/help.status")" -eq 0 ]] && grep -q '^Usage: ' "$cli/help.out" &&
        diff <(options "$cli/linux-help.out") <(options "$cli/help.out")
}
check "--help prints the help with the Linux program's options (exit $(cat "$cli/help.status"))" \
    prints_help

usage_error() {
    [[ "$(cat "$cli/usage.status")" -eq 2 && "$(cat "$cli/linux-usage.status")" -eq 2 ]] &&
        [[ "$(head -n 1 "$cli/usage.err" | sed 's/vellomark\.exe/vellomark/')" == \
            "$(head -n 1 "$cli/linux-usage.err")" ]]
}
check "a usage error exits with 2 and says what is wrong as on Linux (exit $(cat "$cli/usage.status"): $(head -n 1 "$cli/usage.err"))" \
    usage_error

# ---- exported templates ------------------------------------------------------------------
section "exported templates"
exports="$out/exports"
mkdir -p "$exports"

# A photograph stored on its side: the upright picture is 4:3, red over blue with a yellow
# corner at the top left; the file holds it turned a quarter to the left, with EXIF
# orientation 6 (turn it a quarter to the right to show it).
convert -size 1200x900 xc:'#2040c0' -fill '#e02020' -draw 'rectangle 0,0 1199,449' \
    -fill '#f0e000' -draw 'rectangle 0,0 239,179' "$exports/upright.png"
convert "$exports/upright.png" -rotate -90 -quality 92 "$exports/sideways.jpg"
python3 - "$exports/sideways.jpg" "$exports/photo.jpg" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:2] == b"\xff\xd8"
# Big-endian TIFF header, one IFD entry: Orientation (0x0112), SHORT, 1 value, 6.
tiff = b"MM\x00\x2a" + struct.pack(">I", 8) + struct.pack(">H", 1)
tiff += struct.pack(">HHIHH", 0x0112, 3, 1, 6, 0) + struct.pack(">I", 0)
app1 = b"Exif\x00\x00" + tiff
open(sys.argv[2], "wb").write(data[:2] + b"\xff\xe1" + struct.pack(">H", len(app1) + 2) + app1 + data[2:])
PY

# valid_template FILE REPORT: FILE passes the OOXML check, which writes REPORT.
valid_template() {
    python3 "$ooxml_check" "$1" >"$2" 2>&1 || {
        tail -n 5 "$2" | sed 's/^/  /'
        false
    }
}

# name | what --export takes under Wine | on Linux | options
export_cases=(
    "background 8, 16:9|8|8|--slides 16:9"
    "photo with EXIF orientation 6|$(winpath "$exports/photo.jpg")|$exports/photo.jpg|--slides 4:3"
)
export_names=()
for entry in "${export_cases[@]}"; do
    IFS='|' read -r name windows_subject linux_subject options <<<"$entry"
    base="export$((${#export_names[@]} + 1))"
    export_names+=("$name")
    status=0
    # shellcheck disable=SC2086 # the options are words
    run_wine "$exports/$base-windows.out" "$exports/$base-windows.err" "$program" \
        --export "$windows_subject" "$(winpath "$exports/$base-windows.potx")" $options ||
        status=$?
    # shellcheck disable=SC2086
    linux --export "$linux_subject" "$exports/$base-linux.potx" $options \
        >"$exports/$base-linux.out" 2>&1
    if [[ $status -ne 0 || ! -f "$exports/$base-windows.potx" ]]; then
        fail "$name: --export exited with $status: $(head -n 3 "$exports/$base-windows.err")"
        continue
    fi
    check "$name: the template passes the OOXML check" \
        valid_template "$exports/$base-windows.potx" "$exports/$base-ooxml.txt"
    unzip -Z1 "$exports/$base-windows.potx" | sort >"$exports/$base-windows.parts"
    unzip -Z1 "$exports/$base-linux.potx" | sort >"$exports/$base-linux.parts"
    differing=()
    while read -r part; do
        # unzip takes a name as a pattern: [Content_Types].xml's brackets quoted.
        pattern="${part//[/\\[}"
        pattern="${pattern//]/\\]}"
        cmp -s <(unzip -p "$exports/$base-windows.potx" "$pattern") \
            <(unzip -p "$exports/$base-linux.potx" "$pattern") || differing+=("$part")
    done <"$exports/$base-windows.parts"
    check "$name: the parts of the Linux template ($(wc -l <"$exports/$base-windows.parts") parts, ${#differing[@]} with other bytes: ${differing[*]:-none})" \
        diff -u "$exports/$base-linux.parts" "$exports/$base-windows.parts"
done

# Rendered by LibreOffice, all in one start of it.
soffice --headless "-env:UserInstallation=file://$out/libreoffice-profile" --convert-to pdf \
    --outdir "$exports" "$exports"/export*-*.potx >"$exports/soffice.log" 2>&1 || true
render() {
    [[ -f "$exports/$1.pdf" ]] && pdftoppm -r 40 -png -singlefile -f 1 -l 1 \
        "$exports/$1.pdf" "$exports/$1-page1"
}
# mean_difference A B: the mean absolute difference of two pictures' pixels, 0 to 1.
mean_difference() {
    { compare -metric MAE "$1" "$2" null: 2>&1 || true; } | sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p'
}
# Measured: the same template rendered twice differs by 0, and so do a Windows template
# and its Linux twin (all parts the same bytes but docProps/core.xml's time); the page
# moved by one pixel differs by 0.0048, made 1 % lighter by 0.0085, another background's
# page by 0.083. 0.002 leaves room for a decoder's rounding and catches a shifted, scaled
# or recoloured picture.
render_limit=0.002
number=0
for name in "${export_names[@]}"; do
    number=$((number + 1))
    base="export$number"
    unrendered=()
    render "$base-windows" || unrendered+=("the Windows template")
    render "$base-linux" || unrendered+=("the Linux template")
    if [[ ${#unrendered[@]} -gt 0 ]]; then
        fail "$name: LibreOffice did not render ${unrendered[*]} ($exports/soffice.log: $(grep -c '^Error' "$exports/soffice.log") errors)"
        continue
    fi
    difference="$(mean_difference "$exports/$base-windows-page1.png" "$exports/$base-linux-page1.png")"
    check "$name: LibreOffice renders its first slide as the Linux template's (mean difference ${difference:-none}, at most $render_limit)" \
        at_most "$difference" "$render_limit"
done

# The photograph upright: the slide master's picture is 4:3, red above blue, yellow at the
# top left.
photo_media="$exports/photo-media"
rm -rf "$photo_media"
mkdir -p "$photo_media"
unzip -q -o "$exports/export2-windows.potx" 'ppt/media/*' -d "$photo_media" 2>/dev/null || true
# colour_at PICTURE X% Y%: the picture's colour at that place, as R G B from 0 to 255.
colour_at() {
    convert "$1" -resize '100x100!' -crop "1x1+$2+$3" -depth 8 txt:- |
        sed -n 's/.*srgb(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}
upright() {
    local picture size ok=1
    for picture in "$photo_media"/ppt/media/*; do
        [[ -f "$picture" ]] || continue
        size="$(identify -format '%w %h' "$picture")"
        read -r top_r top_g top_b <<<"$(colour_at "$picture" 70 20)"
        read -r bottom_r _ bottom_b <<<"$(colour_at "$picture" 50 80)"
        read -r corner_r corner_g corner_b <<<"$(colour_at "$picture" 5 5)"
        echo "  $(basename "$picture"): ${size/ /x}; top $top_r,$top_g,$top_b; bottom $bottom_r,?,$bottom_b; top left $corner_r,$corner_g,$corner_b"
        read -r width height <<<"$size"
        if ((width * 3 == height * 4 && top_r > top_b + 80 && bottom_b > bottom_r + 80 &&
            corner_r > 150 && corner_g > 150 && corner_b < 100)); then
            ok=0
        fi
    done
    return "$ok"
}
check "photo with EXIF orientation 6: the template's picture is upright" upright

# Names in any language reach the program whole (the wide command line, CreateFileW,
# MoveFileExW), whatever the system's code page; what is not a file on disk is refused by
# what it is.
any_language="$exports/Präsentationen é"
mkdir -p "$any_language"
cp "$exports/photo.jpg" "$any_language/Fotó ü.jpg"
status=0
LC_ALL=C.UTF-8 run_wine "$exports/language.out" "$exports/language.err" "$program" \
    --export "$(winpath "$any_language/Fotó ü.jpg")" "$(winpath "$any_language/Vorlage ü.potx")" ||
    status=$?
check "a photo and a template named in any language (Präsentationen é\\Fotó ü.jpg to Vorlage ü.potx): exit $status, $(head -n 1 "$exports/language.err")" \
    test "$status" -eq 0 -a -f "$any_language/Vorlage ü.potx"
# refused NAME SUBJECT WORDS: --export of SUBJECT ends with 1 and says WORDS.
refused() {
    local status=0 words="$3"
    run_wine "$exports/refused.out" "$exports/refused.err" "$program" --export "$2" \
        "$(winpath "$exports/refused.potx")" || status=$?
    check "$1 is refused: exit $status, \"$(head -n 1 "$exports/refused.err")\"" \
        eval '[[ $status -eq 1 ]] && grep -q "$words" "$exports/refused.err" && [[ ! -e "$exports/refused.potx" ]]'
}
refused "the device NUL" NUL "it is a device, not a picture file"
refused "a folder" "$(winpath "$exports")" "it is a folder, not a picture file"

# ---- the window --------------------------------------------------------------------------
section "window"
window_dir="$out/window"
mkdir -p "$window_dir"

# find_window PID: the visible window named Vellomark (the program's title) of the program
# started last; prints its X window id.
find_window() {
    xdotool search --onlyvisible --name '^Vellomark$' 2>/dev/null | tail -n 1
}
window_id=""
have_window() {
    window_id="$(find_window)"
    [[ -n "$window_id" ]]
}
# screenshot FILE: the window, once two shots a moment apart agree and show something
# (a window not painted yet is one plain colour, and stays so on a busy machine).
shot_file=""
painted() {
    local spread
    spread="$(identify -format '%[fx:standard_deviation]' "$1" 2>/dev/null)"
    at_most 0.02 "${spread:-0}"
}
shot_again() {
    sleep 0.3
    import -window "$window_id" "$shot_file.next.png" 2>/dev/null || return 1
    if cmp -s "$shot_file.next.png" "$shot_file" && painted "$shot_file"; then
        rm -f "$shot_file.next.png"
        return 0
    fi
    mv "$shot_file.next.png" "$shot_file"
    return 1
}
screenshot() {
    shot_file="$1"
    rm -f "$shot_file"
    import -window "$window_id" "$shot_file" 2>/dev/null && wait_until 60 shot_again
}

# The Linux window first, on the same display.
QT_QPA_PLATFORM=xcb "$linux_vellomark" >"$window_dir/linux.out" 2>&1 &
linux_pid=$!
linux_shot=""
if wait_until 60 have_window && screenshot "$window_dir/linux.png"; then
    linux_shot="$window_dir/linux.png"
fi
kill "$linux_pid" 2>/dev/null || true
wait "$linux_pid" 2>/dev/null || true
linux_pid=""
no_window() {
    ! have_window
}
wait_until 10 no_window || true

# start_program ARGUMENT...: starts the installed program's window; fails when no window
# shows within a minute.
program_pid=""
start_program() {
    wine "$program" "$@" </dev/null >"$window_dir/program.out" 2>&1 &
    program_pid=$!
    # Ended with the prefix's other processes (end_program), not as a job of this shell.
    disown "$program_pid"
    wait_until 60 have_window
}
# end_program: ends the program and everything else of the prefix (the stand-in too).
end_program() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    program_pid=""
}
# What the window says in the line over the preview, read off a screenshot of it (white
# on dark grey, at the preview's foot), on one line; and whether it says each PHRASE.
status_text() {
    convert "$1" -crop 503x140+8+381 +repage -resize 300% -colorspace gray -negate \
        "${1%.png}-status.png" &&
        tesseract "${1%.png}-status.png" - 2>/dev/null | tr -s ' \n' '  '
}
# says TEXT PHRASE...: TEXT holds every PHRASE (any case). The phrases leave out what
# OCR misreads: a path's separators and dots.
says() {
    local text="${1,,}" phrase
    shift
    for phrase in "$@"; do
        [[ "$text" == *"${phrase,,}"* ]] || return 1
    done
}
# check_says WHAT SCREENSHOT PHRASE...: the window's line over the preview says them.
check_says() {
    local what="$1" shot="$2" text
    shift 2
    if ! command -v tesseract >/dev/null; then
        skip "$what (no tesseract-ocr to read the window's words; see $shot)"
        return
    fi
    text="$(status_text "$shot" || true)"
    check "$what: \"$text\"" says "$text" "$@"
}
# box_tells TEXT: a box's words name the template and have no unfilled placeholder.
box_tells() {
    says "$1" "Vellomark Template" && [[ "$1" != *%[0-9]* ]]
}
# A box the program opened over its window: its X window id, not the window's.
box_id=""
box_shown() {
    box_id="$(xdotool search --onlyvisible --name '^Vellomark$' 2>/dev/null | grep -vx "$window_id" |
        head -n 1)"
    [[ -n "$box_id" ]]
}

# shoot_display NAME: the whole display, and what windows it shows, for a look afterwards.
shoot_display() {
    import -window root "$1.png" 2>/dev/null || true
    local id
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        echo "$id \"$(xdotool getwindowname "$id" 2>/dev/null)\" $(xdotool getwindowgeometry "$id" 2>/dev/null | tr -s '\n ' ' ')"
    done >"$1.windows.txt"
}

# The controls in both windows, compared where they are drawn: the preview shows the
# same picture's pixels; the list, the settings' strip and the button are drawn by
# another style (Windows Vista's, not Fusion) in the font Wine puts in Arial's place, so their
# text, found as dark pixels, must stand where the Linux window's stands. (Their pixels
# alone would not tell: a blank list differs from the Linux one by less than the real
# Windows one does.) One line per control: name|ok or the problem|what was measured.
compare_controls() {
    python3 - "$1" "$2" <<'PY'
import subprocess, sys

def gray(path, box):
    x, y, w, h = box
    data = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                           "-colorspace", "gray", "-depth", "8", "pgm:-"],
                          capture_output=True, check=True).stdout
    header, size, _, pixels = data.split(b"\n", 3)
    width, height = map(int, size.split())
    return width, height, pixels

def ink(path, box):
    """Text lines (top, height; 4 pixels high at least) and the box round all dark pixels."""
    width, height, pixels = gray(path, box)
    dark = [[pixels[r * width + c] < 110 for c in range(width)] for r in range(height)]
    per_row = [sum(row) for row in dark]
    lines, r = [], 0
    while r < height:
        if per_row[r] >= 2:
            top = r
            while r < height and per_row[r] >= 2:
                r += 1
            if r - top >= 4:
                lines.append((top, r - top))
        r += 1
    rows = [r for r in range(height) if per_row[r]]
    cols = [c for c in range(width) if any(dark[r][c] for r in range(height))]
    return lines, (min(cols), min(rows), max(cols), max(rows)) if rows else None

windows, linux = sys.argv[1], sys.argv[2]

# Inside each control's frame, in the client area.
lines_w, box_w = ink(windows, (10, 10, 514, 117))
lines_l, box_l = ink(linux, (10, 10, 514, 117))
def pitch(lines):
    tops = [top for top, _ in lines]
    steps = sorted(b - a for a, b in zip(tops, tops[1:]))
    return steps[len(steps) // 2] if steps else 0
problem = "ok"
if len(lines_w) < 6 or not 12 <= pitch(lines_w) <= 20:
    problem = "fewer than 6 lines of text, or not a row's height apart"
elif abs(lines_w[0][0] - lines_l[0][0]) > 6 or abs(box_w[0] - box_l[0]) > 6:
    problem = "its first line or its text's left edge is not where the Linux list has it"
print(f"the background list|{problem}|{len(lines_w)} lines {pitch(lines_w)} pixels apart from "
      f"y {lines_w[0][0] if lines_w else '-'}, x {box_w[0] if box_w else '-'} "
      f"(Linux: {len(lines_l)} lines {pitch(lines_l)} apart from y {lines_l[0][0]}, x {box_l[0]})")

lines_w, box_w = ink(windows, (8, 130, 520, 22))
lines_l, box_l = ink(linux, (8, 130, 520, 22))
problem = "ok"
if box_w is None or len(lines_w) != 1:
    problem = "no line of text"
elif abs(box_w[0] - box_l[0]) > 6 or box_w[2] < 0.8 * box_l[2] or box_w[2] > 1.2 * box_l[2]:
    problem = "its text does not span what the Linux strip's does"
print(f"the settings' strip|{problem}|text from x {box_w[0] if box_w else '-'} to "
      f"{box_w[2] if box_w else '-'} (Linux: {box_l[0]} to {box_l[2]})")

lines_w, box_w = ink(windows, (11, 548, 514, 21))
lines_l, box_l = ink(linux, (11, 548, 514, 21))
problem = "ok"
if box_w is None or len(lines_w) != 1:
    problem = "no line of text"
else:
    centre_w = ((box_w[0] + box_w[2]) / 2, (box_w[1] + box_w[3]) / 2)
    centre_l = ((box_l[0] + box_l[2]) / 2, (box_l[1] + box_l[3]) / 2)
    ratio = (box_w[2] - box_w[0]) / (box_l[2] - box_l[0])
    if abs(centre_w[0] - centre_l[0]) > 6 or abs(centre_w[1] - centre_l[1]) > 4 or not 0.8 <= ratio <= 1.25:
        problem = "its caption is not centred as the Linux button's, or not as wide"
print(f"the button|{problem}|caption {box_w[0] if box_w else '-'} to {box_w[2] if box_w else '-'} "
      f"across, {box_w[1] if box_w else '-'} to {box_w[3] if box_w else '-'} down "
      f"(Linux: {box_l[0]} to {box_l[2]}, {box_l[1]} to {box_l[3]})")
PY
}

windows_shot=""
if start_program; then
    if screenshot "$window_dir/windows.png"; then
        windows_shot="$window_dir/windows.png"
    fi
fi
if [[ -z "$windows_shot" || -z "$linux_shot" ]]; then
    fail "the window: no screenshot (Windows: ${windows_shot:-none}, Linux: ${linux_shot:-none}); $(head -n 5 "$window_dir/program.out")"
else
    windows_size="$(identify -format '%wx%h' "$windows_shot")"
    linux_size="$(identify -format '%wx%h' "$linux_shot")"
    check "the window: its client area is ${windows_size}, as on Linux (${linux_size})" \
        test "$windows_size" == "$linux_size"
    # The preview shows background 1, as the Linux window's does: the same pixels.
    convert "$windows_shot" -crop 499x365+10+154 +repage "$window_dir/windows-preview.png"
    convert "$linux_shot" -crop 499x365+10+154 +repage "$window_dir/linux-preview.png"
    difference="$(mean_difference "$window_dir/windows-preview.png" "$window_dir/linux-preview.png")"
    check "the window: the preview shows background 1 as on Linux (mean difference ${difference:-none}, at most 0.02)" \
        at_most "$difference" 0.02
    while IFS='|' read -r control problem measured; do
        if [[ "$problem" == ok ]]; then
            pass "the window: $control as on Linux: $measured"
        else
            fail "the window: $control: $problem: $measured"
        fi
    done < <(compare_controls "$windows_shot" "$linux_shot" || echo "the controls|not compared|")
    rm -f "$window_dir/windows-preview.png" "$window_dir/linux-preview.png"
fi
end_program

# ---- the PowerPoint stand-in -------------------------------------------------------------
section "PowerPoint stand-in"
runs="$out/powerpoint"
mkdir -p "$runs"

# The button's middle, in the client area (pixels 8 to 528 across, 545 to 572 down).
button_x=268
button_y=558

# lines FILE: how many lines FILE has, 0 when it is not there.
lines() {
    if [[ -f "$1" ]]; then wc -l <"$1"; else echo 0; fi
}
# settled FILE COUNT: FILE has COUNT lines at least and has not grown for two seconds.
settled_size=""
settled_since=0
settled() {
    local size
    size="$(lines "$1")"
    if [[ "$size" != "$settled_size" ]]; then
        settled_size="$size"
        settled_since=$SECONDS
        return 1
    fi
    ((size >= $2 && SECONDS - settled_since >= 2))
}
wait_settled() {
    settled_size=""
    wait_until "$3" settled "$1" "$2"
}
# click: presses the button as a person does: the pointer onto it, a left click.
click() {
    xdotool mousemove --window "$window_id" "$button_x" "$button_y" click 1
}
# normalised LOG: the log with the temporary picture's path (a new name each run) as
# <picture>.
normalised() {
    sed -E 's/String\("[^"]*vellomark-[^"]*\.bmp"\)/String(<picture>)/' "$1"
}
answers_for() {
    local width=720
    [[ "$1" == 16:9 ]] && width=960
    printf '%s\n' 'HasTitleMaster I4(-1)' 'Count I4(0)' 'RGB I4(4478310)' \
        'ObjectThemeColor I4(13)' "Width R4($width)" 'Height R4(540)'
}
# The picture a master gets must be the background's picture as the catalogue holds it.
catalogue_picture() {
    local folder=backgrounds
    [[ "$1" == 16:9 ]] && folder=backgrounds-wide
    find "$root/catalogue/$folder" -name '01-*.jpg' | head -n 1
}
leftover_pictures() {
    find "$WINEPREFIX/drive_c" -name 'vellomark-*.bmp' 2>/dev/null
}

# name | presenter | shape | design (colours from the picture, or plain)
standin_cases=(
    "powerpoint, 4:3, plain|powerpoint|4:3|plain"
    "powerpoint, 16:9, plain|powerpoint|16:9|plain"
    "powerpoint, 4:3, colours from the picture|powerpoint|4:3|colours"
    "powerpoint, 16:9, colours from the picture|powerpoint|16:9|colours"
    "auto with the stand-in registered, 4:3, colours from the picture|auto|4:3|colours"
)
number=0
for entry in "${standin_cases[@]}"; do
    IFS='|' read -r name presenter shape design <<<"$entry"
    number=$((number + 1))
    dir="$runs/case$number"
    rm -rf "$dir"
    mkdir -p "$dir"
    answers_for "$shape" >"$dir/answers.txt"
    builder_status=0
    "$recording_builder" 1 "$shape" "$design" "$dir/answers.txt" "$dir/linux.log" \
        >"$dir/linux.out" 2>&1 || builder_status=$?
    if [[ $builder_status -ne 0 ]]; then
        fail "$name: recording-builder exited with $builder_status: $(head -n 3 "$dir/linux.out")"
        continue
    fi
    if ! run_wine "$dir/register.out" "$dir/register.err" "$standin" /regserver \
        /log "$(winpath "$dir/standin.log")" /answers "$(winpath "$dir/answers.txt")"; then
        fail "$name: the stand-in's /regserver failed: $(cat "$dir/register.out" "$dir/register.err")"
        continue
    fi
    wineserver -w
    option_design=plain
    [[ "$design" == colours ]] && option_design=picture
    if ! start_program --presenter "$presenter" --slides "$shape" --design "$option_design"; then
        fail "$name: no window: $(head -n 5 "$window_dir/program.out")"
        end_program
        continue
    fi
    # The presence check at start-up creates PowerPoint once; then the click, on the window
    # as it shows.
    wait_until 60 grep -qs '^create ' "$dir/standin.log" || true
    screenshot "$dir/window-before-click.png" || true
    click
    expected=$(wc -l <"$dir/linux.log")
    wait_settled "$dir/standin.log" "$expected" 90 || true
    screenshot "$dir/window-after-click.png" || true
    end_program
    cp "$dir/standin.log" "$dir/standin.raw.log" 2>/dev/null || : >"$dir/standin.log"
    normalised "$dir/linux.log" >"$dir/linux.txt"
    normalised "$dir/standin.log" >"$dir/standin.txt"
    problems=()
    if ! diff -u "$dir/linux.txt" "$dir/standin.txt" >"$dir/diff.txt"; then
        problems+=("the stand-in's log ($(wc -l <"$dir/standin.txt") lines) is not recording-builder's ($(wc -l <"$dir/linux.txt") lines): $dir/diff.txt
$(head -n 20 "$dir/diff.txt")")
    fi
    # Each picture the stand-in kept is the background's picture, decoded.
    kept=0
    difference=""
    if [[ -f "$dir/standin.log.files/index.txt" ]]; then
        first_copy="$(cut -d' ' -f1 "$dir/standin.log.files/index.txt" | head -n 1)"
        kept=$(wc -l <"$dir/standin.log.files/index.txt")
        reference="$(catalogue_picture "$shape")"
        if [[ "$(identify -format '%wx%h' "$dir/standin.log.files/$first_copy")" != \
            "$(identify -format '%wx%h' "$reference")" ]]; then
            problems+=("the master's picture is $(identify -format '%wx%h' "$dir/standin.log.files/$first_copy"), the background $(identify -format '%wx%h' "$reference")")
        else
            # Measured: 0 for the background's picture, 0.10 for the next background's.
            difference="$(mean_difference "$dir/standin.log.files/$first_copy" "$reference")"
            at_most "$difference" 0.01 ||
                problems+=("the master's picture is not the background's (mean difference ${difference:-none})")
        fi
    fi
    pictures=$(grep -c '\.UserPicture String(' "$dir/standin.log" || true)
    [[ $kept -eq $pictures && $pictures -gt 0 ]] ||
        problems+=("$pictures UserPicture calls, $kept pictures kept")
    leftovers="$(leftover_pictures)"
    [[ -z "$leftovers" ]] || problems+=("temporary pictures left: $leftovers")
    check_says "$name: the window says that PowerPoint shows the presentation" \
        "$dir/window-after-click.png" "PowerPoint shows the new presentation"
    if [[ ${#problems[@]} -eq 0 ]]; then
        pass "$name: the stand-in recorded recording-builder's $(wc -l <"$dir/linux.txt") operations; $pictures pictures, background 1's (mean difference ${difference:-none})"
    else
        fail "$name: $(printf '%s\n' "${problems[@]}")"
    fi
done

# Without the stand-in, "auto" goes on to the built-in engine, which saves the template in
# Documents: when PowerPoint is missing from the start, and when it goes missing after the
# presence check found it (then the window says that PowerPoint could not be started).
new_templates() {
    find "$documents/" -name '*.potx' 2>/dev/null | sort | comm -13 "$dir/before.txt" -
}
new_templates_made() {
    [[ -n "$(new_templates)" ]]
}
builtin_parts() {
    diff -u <(unzip -Z1 "$dir/linux.potx" | sort) <(unzip -Z1 "$dir/builtin.potx" | sort)
}
# name | the stand-in registered when the program starts
builtin_cases=(
    "auto without PowerPoint from the start|no"
    "auto with PowerPoint gone after the presence check|yes"
)
number=0
for entry in "${builtin_cases[@]}"; do
    IFS='|' read -r name registered_at_start <<<"$entry"
    number=$((number + 1))
    dir="$runs/builtin$number"
    rm -rf "$dir"
    mkdir -p "$dir"
    answers_for 4:3 >"$dir/answers.txt"
    if [[ "$registered_at_start" == yes ]]; then
        run_wine "$dir/register.out" "$dir/register.err" "$standin" /regserver \
            /log "$(winpath "$dir/standin.log")" /answers "$(winpath "$dir/answers.txt")" ||
            fail "$name: the stand-in's /regserver failed"
    else
        run_wine "$dir/unregister.out" "$dir/unregister.err" "$standin" /unregserver ||
            fail "$name: the stand-in's /unregserver failed"
    fi
    wineserver -w
    find "$documents/" -name '*.potx' 2>/dev/null | sort >"$dir/before.txt"
    if ! start_program --presenter auto --slides 4:3 --design picture; then
        fail "$name: no window: $(head -n 5 "$window_dir/program.out")"
        end_program
        continue
    fi
    if [[ "$registered_at_start" == yes ]]; then
        wait_until 60 grep -qs '^create ' "$dir/standin.log" || true
        run_wine "$dir/unregister.out" "$dir/unregister.err" "$standin" /unregserver ||
            fail "$name: the stand-in's /unregserver failed"
    fi
    screenshot "$dir/window-before-click.png" || true
    click
    wait_until 60 new_templates_made || true
    # The built-in engine hands the file to the desktop; the window says how that went, and
    # a box tells when no application took it.
    wait_until 20 box_shown || true
    screenshot "$dir/window-after-click.png" || true
    if [[ -n "$box_id" ]]; then
        import -window "$box_id" "$dir/box.png" 2>/dev/null || true
    fi
    shoot_display "$dir/display-after-click"
    end_program
    template="$(new_templates | head -n 1)"
    if [[ -z "$template" ]]; then
        fail "$name: no template in $documents after the click; windows: $(cat "$dir/display-after-click.windows.txt")"
        continue
    fi
    cp "$template" "$dir/builtin.potx"
    pass "$name: the built-in engine saved ${template#"$WINEPREFIX/drive_c/"}"
    linux --export 1 "$dir/linux.potx" --slides 4:3 --design picture >/dev/null 2>&1 || true
    check "$name: the saved template passes the OOXML check" \
        valid_template "$dir/builtin.potx" "$dir/ooxml.txt"
    check "$name: the saved template has the parts --export 1 makes on Linux" builtin_parts
    if [[ "$registered_at_start" == yes ]]; then
        check_says "$name: the window says PowerPoint could not be started and where the template is" \
            "$dir/window-after-click.png" "PowerPoint could not be started" \
            "built-in engine makes the template instead" "Saved" "Vellomark Template 2"
    else
        check_says "$name: the window says where the template is" \
            "$dir/window-after-click.png" "Saved" "Vellomark Template" \
            "No application opened it"
    fi
    # The box's words, read as the line's are: a message of the system's with its
    # placeholders (%1) left unfilled is not for a person.
    if [[ -f "$dir/box.png" ]] && command -v tesseract >/dev/null; then
        convert "$dir/box.png" -resize 300% -colorspace gray "$dir/box-large.png"
        box_text="$(tesseract "$dir/box-large.png" - 2>/dev/null | tr -s ' \n' '  ')"
        check "$name: the box over the window says what became of the template: \"$box_text\"" \
            box_tells "$box_text"
    fi
    if [[ "$registered_at_start" == yes ]]; then
        check "$name: the stand-in saw the presence check only ($(lines "$dir/standin.log") operations)" \
            test "$(cat "$dir/standin.log" 2>/dev/null)" == "create PowerPoint.Application"
    fi
    check "$name: no temporary picture left" test -z "$(leftover_pictures)"
done

# ---- the uninstallation ------------------------------------------------------------------
section "uninstallation"
quiet="$(reg_value "$uninstall_key" QuietUninstallString)"
uninstaller="${quiet%%\" *}"
uninstaller="${uninstaller#\"}"
# shellcheck disable=SC2086 # the switches after the quoted program
timeout 300 wine "$uninstaller" ${quiet#*\" } </dev/null >/dev/null 2>&1 || true
wineserver -w
# A restart: Wine carries out what was left for it, as Windows does.
timeout 300 wine wineboot -r </dev/null >/dev/null 2>&1 || true
wineserver -w
snapshot "$out/after-uninstall"
check "uninstalled: the program's folder is gone" test ! -e "$installed"
check "uninstalled: the Start menu entry is gone" \
    test ! -e "$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Vellomark.lnk"
# What the installer and the program made in the registry, and files beside the person's
# templates in Documents, which stay theirs.
made_by_us() {
    grep -i -e vellomark -e 'PowerPoint' -e '6F1C2B9A-4D7E-4E55-9A3B-5E0D7C1F2A61' |
        grep -v -e '/Documents/Vellomark' || true
}
nothing_left() {
    local part ok=0
    for part in files.txt hkcu.txt hklm.txt; do
        diff "$out/before-install/$part" "$out/after-uninstall/$part" >"$out/uninstall-$part.diff" || true
        if grep '^>' "$out/uninstall-$part.diff" | made_by_us | grep -q .; then
            echo "  left in $part:"
            grep '^>' "$out/uninstall-$part.diff" | made_by_us | head -n 20 | sed 's/^/    /'
            ok=1
        fi
    done
    return "$ok"
}
check "uninstalled: nothing of Vellomark's (or the stand-in's) left in the prefix's files and registry" \
    nothing_left

section "done"
echo "screenshots: ${windows_shot:-none} ${linux_shot:-none}"
echo "$passed passed, $failed failed, $skipped skipped ($((SECONDS - started)) s)"
[[ $failed -eq 0 ]]
