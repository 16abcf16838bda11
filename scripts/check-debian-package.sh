#!/bin/sh
# Builds the Debian package from a clean Release build (in build-deb/), installs it with
# apt-get, runs the installed program without a display, checks the installed desktop
# entry, icon and AppStream metainfo, and removes the package again. Exits non-zero on
# the first failure. Needs root or sudo; the package is removed on every way out.
set -eu
cd "$(dirname "$0")/.."
top=$(pwd)

build=$top/build-deb
app_id=app.vellomark.Vellomark
jobs=$(nproc 2>/dev/null || echo 2)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

fail() {
    echo "check-debian-package: $*" >&2
    exit 1
}

work=$(mktemp -d)
installed=no
finish() {
    status=$?
    if [ "$installed" = yes ]; then
        echo "== Removing the package"
        DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y vellomark >"$work/remove.log" 2>&1 ||
            { cat "$work/remove.log" >&2; status=1; }
    fi
    rm -rf "$work"
    exit $status
}
trap finish EXIT
trap 'exit 130' INT TERM

echo "== Building the package"
rm -rf "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DVELLOMARK_BUILD_TESTS=OFF >"$work/configure.log" ||
    { cat "$work/configure.log" >&2; fail "configuring failed"; }
cmake --build "$build" -j "$jobs"
(cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
set -- "$build"/vellomark_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one package in $build, found: $*"
deb=$1
echo "$deb"

echo "== Package relations"
depends=$(dpkg-deb --field "$deb" Depends)
suggests=$(dpkg-deb --field "$deb" Suggests)
echo "Depends: $depends"
echo "Suggests: $suggests"
for package in libqt6core6 libqt6gui6 libqt6widgets6 libzip4 libdeflate0 fonts-liberation2 \
    fonts-crosextra-carlito fonts-crosextra-caladea \
    xdg-utils; do
    echo "$depends" | grep -Eq "(^|, )$package( |,|$)" || fail "Depends lacks $package"
done
# LibreOffice is optional: neither the office nor its UNO libraries may be required.
if echo "$depends" | grep -Eiq 'libreoffice|libuno|(^|, )ure( |,|$)'; then
    fail "Depends requires LibreOffice: $depends"
fi
echo "$suggests" | grep -q libreoffice-impress || fail "Suggests lacks libreoffice-impress"

echo "== Installing"
install_package() {
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "$deb" >"$work/install.log" 2>&1
}
installed=yes
if ! install_package; then
    # A machine whose package lists are missing or old: fetch them once and try again.
    $sudo apt-get update >/dev/null 2>&1 || true
    install_package || { cat "$work/install.log" >&2; fail "apt-get install failed"; }
fi
program=/usr/bin/vellomark
[ -x "$program" ] || fail "$program is not installed"
[ "$(command -v vellomark)" = "$program" ] || fail "vellomark on PATH is not $program"
if ldd "$program" | grep -E 'not found|libuno'; then
    fail "$program lacks libraries or links LibreOffice's"
fi

echo "== Running the installed program without a display"
cd "$work"
env -u DISPLAY -u WAYLAND_DISPLAY "$program" --list >list.txt || fail "--list failed"
lines=$(wc -l <list.txt)
[ "$lines" -eq 39 ] || fail "--list printed $lines lines, expected 39"
grep -Evq '^Background [0-9]+ - .+$' list.txt && fail "--list printed an unexpected line"
head -n 1 list.txt
tail -n 1 list.txt
env -u DISPLAY -u WAYLAND_DISPLAY "$program" --export 1 out.potx || fail "--export failed"
[ -s out.potx ] || fail "--export wrote no file"
[ "$(head -c 2 out.potx)" = PK ] || fail "out.potx is not a zip package"
echo "out.potx: $(wc -c <out.potx) bytes"
version=$("$program" --version)
package_version=$(dpkg-query -W -f='${Version}' vellomark)
[ "$version" = "vellomark $package_version" ] ||
    fail "the program says '$version', the package is $package_version"
cd "$top"

echo "== Desktop entry, icon and metainfo"
desktop=/usr/share/applications/$app_id.desktop
metainfo=/usr/share/metainfo/$app_id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate rejected $desktop"
echo "desktop-file-validate $desktop: no complaints"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejected $metainfo"
grep -q "<release version=\"${package_version}\"" "$metainfo" ||
    fail "$metainfo has no release $package_version"
for size in 32 48 128 256; do
    icon=/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    [ -f "$icon" ] || fail "missing icon $icon"
    dimensions=$(/usr/bin/python3 -c 'import struct,sys
d=open(sys.argv[1],"rb").read(24)
print("%dx%d" % struct.unpack(">II", d[16:24]))' "$icon")
    [ "$dimensions" = "${size}x${size}" ] || fail "$icon is $dimensions"
done
# The menus' own lookup (GLib's, as desktops use it): the entry shows and starts the
# installed program.
/usr/bin/python3 - "$app_id.desktop" "$program" <<'PY' || fail "the menus do not offer Vellomark"
import sys
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib
desktop_id, program = sys.argv[1], sys.argv[2]
shown = [app for app in Gio.AppInfo.get_all() if app.get_id() == desktop_id and app.should_show()]
if not shown:
    sys.exit(f"{desktop_id} is not in the menus")
app = shown[0]
found = GLib.find_program_in_path(app.get_executable())
if found != program:
    sys.exit(f"{desktop_id} starts {found}, not {program}")
print(f"menu entry: {app.get_display_name()} ({desktop_id}) starts {found}, "
      f"icon {app.get_icon().to_string()}")
# "Open with" in a file manager: offered for photos, with the file on the command line.
for mime in ("image/jpeg", "image/png", "image/heic"):
    if desktop_id not in [a.get_id() for a in Gio.AppInfo.get_all_for_type(mime)]:
        sys.exit(f"{desktop_id} is not offered for {mime}")
if not app.supports_files():
    sys.exit(f"{desktop_id} takes no file on its command line")
print(f"{desktop_id} opens JPEG, PNG and HEIC pictures")
PY

echo "== Debian package check passed"
