# shellcheck shell=bash
# Helpers for the checks that run Vellomark's Windows pieces under Wine, sourced by
# check-installer.sh, tests/windows/check-windows-program.sh and
# tests/windows/powerpoint-standin/check-standin.sh. They work in the prefix
# that WINEPREFIX names.

# The tally of a check script: PASS, FAIL or SKIP lines, counted.
passed=0
failed=0
skipped=0
pass() {
    echo "PASS $1"
    passed=$((passed + 1))
}
fail() {
    echo "FAIL $1"
    failed=$((failed + 1))
}
skip() {
    echo "SKIP $1"
    skipped=$((skipped + 1))
}
# check WHAT COMMAND...: PASS or FAIL as COMMAND succeeds; what it prints tells why.
check() {
    local what="$1"
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

# A Windows program's path for a file here (Wine maps / to Z:).
winpath() {
    echo "Z:${1//\//\\}"
}

# A Windows path in the prefix's drive C as a path here.
unixpath() {
    local path="${1//\\//}"
    echo "$WINEPREFIX/drive_c/${path#C:/}"
}

# A value from the registry, or nothing.
reg_value() {
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
reg_default() {
    wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_[A-Z_]* *//p'
}

# snapshot DIR: everything in the prefix a run could leave: the files of drive C (without
# Wine's own logs and caches) and both registry hives, exported as text, into DIR.
snapshot() {
    local dest="$1"
    mkdir -p "$dest"
    (cd "$WINEPREFIX/drive_c" && find . -not -path './windows/*' | sort) >"$dest/files.txt"
    wine reg export HKCU "$(winpath "$dest/hkcu.reg")" /y >/dev/null 2>&1
    wine reg export 'HKLM\Software' "$(winpath "$dest/hklm.reg")" /y >/dev/null 2>&1
    wineserver -w
    local hive
    for hive in hkcu hklm; do
        iconv -f UTF-16LE -t UTF-8 "$dest/$hive.reg" | tr -d '\r' >"$dest/$hive.txt"
    done
}
