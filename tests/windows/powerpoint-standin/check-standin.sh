#!/usr/bin/env bash
# Builds the PowerPoint stand-in and shows, under Wine, that it serves PowerPoint's
# automation across processes as the presenter's Linux test expects:
#
#  - the ppt-driver program (template/powerpoint/win/ppt-driver.cpp, real COM through
#    DispatchObject) drives the stand-in, registered as PowerPoint.Application; the very
#    same driver source, built for Linux over the Linux test's RecordingAutomation, writes
#    down what PowerPoint should see; the two logs must be equal line for line (the
#    picture's path aside), for each case of the table below, and each picture the stand-in
#    kept must be the picture the driver passed;
#  - StandInProbe checks the stand-in's own promises (members never seen before, named
#    arguments, every type, answers, failures, a file deleted right after the call);
#  - unregistered, PowerPoint cannot be created and the registry keys are gone.
#
# Needs MinGW-w64, g++ with Qt 6 Core (for RecordingAutomation) and Wine
# (scripts/windows/install-packages.sh installs them). The Wine prefix is created under the
# output directory unless WINEPREFIX names one.
#
# Usage: tests/windows/powerpoint-standin/check-standin.sh [OUTPUT_DIR]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
if [[ $# -ge 1 ]]; then
    out="$(mkdir -p "$1" && cd "$1" && pwd)"
else
    out="$(mktemp -d)"
    trap 'wineserver -k 2>/dev/null || true; rm -rf "$out"' EXIT
fi

cxx=x86_64-w64-mingw32-g++-posix
warnings=(-Wall -Wextra -pedantic -Wshadow -Werror)

echo "building  PowerPointStandIn.exe, StandInProbe.exe, ppt-driver.exe, recording-driver"
"$cxx" -std=c++20 "${warnings[@]}" -O2 -municode -mwindows -static \
    -o "$out/PowerPointStandIn.exe" "$here/PowerPointStandIn.cpp" \
    -lole32 -loleaut32 -luuid -lshell32
"$cxx" -std=c++20 "${warnings[@]}" -O2 -municode -static \
    -o "$out/StandInProbe.exe" "$here/StandInProbe.cpp" -lole32 -loleaut32 -luuid
"$cxx" -std=c++20 "${warnings[@]}" -O2 -municode -static -I"$root" -o "$out/ppt-driver.exe" \
    "$root/template/powerpoint/win/ppt-driver.cpp" \
    "$root/template/powerpoint/AutomationObject.cpp" \
    "$root/template/powerpoint/PowerPointObjectModel.cpp" \
    "$root/template/powerpoint/PowerPointPresenter.cpp" \
    "$root/template/powerpoint/win/DispatchObject.cpp" \
    -lole32 -loleaut32 -luuid
# The driver's source for Linux: the shim header comes first on the include path.
g++ -std=c++20 "${warnings[@]}" -O1 -fPIC -DQT_NO_CAST_FROM_ASCII -DQT_NO_CAST_TO_ASCII \
    -DQT_USE_QSTRINGBUILDER -Dwmain=driverMain -I"$here/recording-driver" -I"$root" \
    $(pkg-config --cflags Qt6Core) -o "$out/recording-driver" \
    "$here/recording-driver/RecordingDriver.cpp" "$here/StandInAnswers.cpp" \
    "$root/template/powerpoint/win/ppt-driver.cpp" \
    "$root/template/powerpoint/AutomationObject.cpp" \
    "$root/template/powerpoint/PowerPointObjectModel.cpp" \
    "$root/template/powerpoint/PowerPointPresenter.cpp" \
    "$root/tests/template/powerpoint/RecordingAutomation.cpp" \
    $(pkg-config --libs Qt6Core)

export WINEPREFIX="${WINEPREFIX:-$out/wine}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    echo "preparing the Wine prefix $WINEPREFIX"
    wine wineboot -i >/dev/null 2>&1
fi
wineserver -w

# run_wine PROGRAM ARGUMENT...: runs a Windows program, its output without CRs; then waits
# until every process of the prefix has ended (the stand-in ends once idle), so that the
# next registration is the one COM starts.
run_wine() {
    local status=0
    timeout 300 wine "$@" </dev/null 2>&1 | tr -d '\r' || status=${PIPESTATUS[0]}
    wineserver -w
    return "$status"
}

# shellcheck source=packaging/windows/wine-helpers.sh
source "$root/packaging/windows/wine-helpers.sh"

# A small BMP, as the builder hands PowerPoint.
python3 - "$out/picture.bmp" <<'PY'
import struct, sys
width, height = 4, 2
row = bytes([0x20, 0x60, 0xA0] * width) + b"\0" * ((4 - width * 3 % 4) % 4)
pixels = row * height
header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open(sys.argv[1], "wb").write(header + info + pixels)
PY

# The cases: a name, then the stand-in's answers (the Linux side gets the same), one a line.
# The look's answers are those of the Linux test's LookAnswers.
look='RGB I4(4478310)
ObjectThemeColor I4(13)
Width R4(720)
Height R4(540)'
cases=(
    "a title master, nothing on the layouts yet|HasTitleMaster I4(-1)
Count I4(0)
$look"
    "no title master|HasTitleMaster I4(0)
Count I4(0)
$look"
    "an earlier look's panel on each layout goes|HasTitleMaster I4(0)
Count I4(1)
Name String(\"Vellomark panel: body\")
$look"
    "adding a panel fails: the look is undone|HasTitleMaster I4(0)
Count I4(0)
$look
fail PowerPoint.Application.ActivePresentation.SlideMaster.CustomLayouts.Item.Shapes.AddShape PowerPoint cannot add the shape"
    "the slides cannot be added|HasTitleMaster I4(-1)
Count I4(0)
$look
fail PowerPoint.Application.Presentations.Add.Slides.Add The slides cannot be added"
)

number=0
for entry in "${cases[@]}"; do
    number=$((number + 1))
    name="${entry%%|*}"
    dir="$out/case$number"
    rm -rf "$dir"
    mkdir -p "$dir"
    printf '%s\n' "${entry#*|}" >"$dir/answers.txt"

    run_wine "$out/PowerPointStandIn.exe" /regserver /log "$(winpath "$dir/standin.log")" \
        /answers "$(winpath "$dir/answers.txt")" >"$dir/register.out" ||
        { fail "$name: /regserver: $(cat "$dir/register.out")"; continue; }
    windows_status=0
    run_wine "$out/ppt-driver.exe" "$(winpath "$out/picture.bmp")" >"$dir/windows.out" ||
        windows_status=$?
    linux_status=0
    "$out/recording-driver" "$dir/answers.txt" "$dir/linux.log" "$out/picture.bmp" \
        >"$dir/linux.out" 2>&1 || linux_status=$?

    sed "s|String(\"$out/picture.bmp\")|String(<picture>)|" "$dir/linux.log" >"$dir/linux.txt"
    sed "s|String(\"$(winpath "$out/picture.bmp" | sed 's/\\/\\\\/g')\")|String(<picture>)|" \
        "$dir/standin.log" >"$dir/standin.txt"
    problems=()
    if ! diff -u "$dir/linux.txt" "$dir/standin.txt" >"$dir/diff.txt"; then
        problems+=("the logs differ ($(grep -c '^[-+][^-+]' "$dir/diff.txt") lines; $dir/diff.txt):
$(head -n 20 "$dir/diff.txt")")
    fi
    [[ $windows_status -eq $linux_status ]] ||
        problems+=("ppt-driver exited with $windows_status under Wine, $linux_status on Linux")
    [[ "$(tail -n 1 "$dir/windows.out")" == "$(tail -n 1 "$dir/linux.out")" ]] ||
        problems+=("ppt-driver's last line: \"$(tail -n 1 "$dir/windows.out")\" under Wine, \"$(tail -n 1 "$dir/linux.out")\" on Linux")
    pictures=$(grep -c '\.UserPicture String(' "$dir/standin.log" || true)
    copies=0
    if [[ -f "$dir/standin.log.files/index.txt" ]]; then
        while read -r copy bytes _; do
            copies=$((copies + 1))
            cmp -s "$dir/standin.log.files/$copy" "$out/picture.bmp" ||
                problems+=("the picture kept as $copy ($bytes bytes) is not the one passed")
        done <"$dir/standin.log.files/index.txt"
    fi
    [[ $copies -eq $pictures ]] ||
        problems+=("$pictures UserPicture calls, $copies pictures kept")
    if [[ ${#problems[@]} -eq 0 ]]; then
        pass "$name ($(wc -l <"$dir/standin.log") operations, $pictures pictures)"
    else
        fail "$name: $(printf '%s\n' "${problems[@]}")"
    fi
done

# The stand-in's own promises.
dir="$out/probe"
rm -rf "$dir"
mkdir -p "$dir"
run_wine "$out/StandInProbe.exe" --answers >"$dir/answers.txt"
printf 'picture bytes' >"$dir/deleted.bmp"
if run_wine "$out/PowerPointStandIn.exe" /regserver /log "$(winpath "$dir/standin.log")" \
    /answers "$(winpath "$dir/answers.txt")" &&
    run_wine "$out/StandInProbe.exe" "$(winpath "$dir/standin.log")" \
        "$(winpath "$dir/deleted.bmp")" >"$dir/probe.out"; then
    pass "StandInProbe: $(tail -n 1 "$dir/probe.out")"
else
    fail "StandInProbe:
$(grep -v '^PASS' "$dir/probe.out" 2>/dev/null)"
fi
if [[ ! -e "$dir/deleted.bmp" ]] &&
    cmp -s <(printf 'picture bytes') "$dir/standin.log.files/$(cut -d' ' -f1 "$dir/standin.log.files/index.txt")"; then
    pass "a file deleted right after the call was kept as it was"
else
    fail "a file deleted right after the call was not kept as it was"
fi

# Unregistered, PowerPoint is not there for COM, and the keys are gone.
dir="$out/unregistered"
rm -rf "$dir"
mkdir -p "$dir"
run_wine "$out/PowerPointStandIn.exe" /unregserver || fail "/unregserver failed"
status=0
run_wine "$out/ppt-driver.exe" "$(winpath "$out/picture.bmp")" >"$dir/windows.out" || status=$?
if [[ $status -eq 1 ]] && grep -q '^PowerPoint installed: no$' "$dir/windows.out"; then
    pass "unregistered: PowerPoint cannot be created"
else
    fail "unregistered: ppt-driver exited with $status: $(head -n 3 "$dir/windows.out")"
fi
left=()
for key in 'HKCU\Software\Classes\PowerPoint.Application' \
    'HKCU\Software\Classes\CLSID\{6F1C2B9A-4D7E-4E55-9A3B-5E0D7C1F2A61}' \
    'HKLM\Software\Classes\PowerPoint.Application' \
    'HKLM\Software\Classes\CLSID\{6F1C2B9A-4D7E-4E55-9A3B-5E0D7C1F2A61}'; do
    if run_wine reg query "$key" >/dev/null 2>&1; then
        left+=("$key")
    fi
done
if [[ ${#left[@]} -eq 0 ]]; then
    pass "unregistered: no key left behind"
else
    fail "unregistered: left behind: ${left[*]}"
fi

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
