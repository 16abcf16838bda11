#!/bin/sh
# Starts the window on a virtual display with a D-Bus session and its accessibility bus,
# and reads it from outside through AT-SPI, as a screen reader does
# (scripts/atspi_read.py): the list's rows, the button's name, the scroll bars' values
# and the preview's description. Exits non-zero when they are not as expected.
#
# Usage: scripts/check-accessibility.sh [PROGRAM]   (default: build/app/vellomark)
# Needs the Debian packages xvfb, xauth, xdotool, dbus, at-spi2-core and python3-pyatspi.
set -eu
cd "$(dirname "$0")/.."

program=${1:-build/app/vellomark}
[ -x "$program" ] || { echo "check-accessibility: no program at $program" >&2; exit 1; }
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$program" --list >"$work/rows.txt"

# Inside the session: the program with Qt's AT-SPI bridge switched on, then the reader.
# The program's home is the scratch folder, so nothing it might write lands elsewhere.
cat >"$work/session.sh" <<'EOF'
set -u
HOME=$WORK QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb \
    "$PROGRAM" --presenter builtin >"$WORK/program.log" 2>&1 &
pid=$!
# There is no window manager to give the window the keyboard: give it as a click would.
timeout 20 xdotool search --sync --onlyvisible --name '^Vellomark$' windowfocus --sync ||
    echo "check-accessibility: could not give the window the keyboard focus" >&2
/usr/bin/python3 "$READER" "$WORK/rows.txt" 2>&1
status=$?
if ! kill -0 "$pid" 2>/dev/null; then
    echo "check-accessibility: the program ended early:" >&2
    cat "$WORK/program.log" >&2
    status=1
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $status
EOF

# The buses' own chatter goes to a log, shown only when the check fails.
status=0
WORK=$work PROGRAM=$program READER=$(pwd)/scripts/atspi_read.py \
    xvfb-run -a -s '-screen 0 1280x1024x24 -nolisten tcp' \
    dbus-run-session -- sh "$work/session.sh" 2>"$work/session.log" || status=$?
if [ "$status" -ne 0 ]; then
    cat "$work/session.log" >&2
    echo "check-accessibility: failed" >&2
fi
exit "$status"
