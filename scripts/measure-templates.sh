#!/bin/sh
# Measures whether the templates read as a presentation designer would ship them: makes the
# templates of the 39 backgrounds and of real photographs from Debian's packages in 4:3 and
# 16:9 with the built-in engine, types a title, a subtitle and five bullets into them,
# renders them with LibreOffice, prints a table and a summary against each bar, and writes
# them with results.json and contact sheets (sheets/*.png; *-boxes.png show the measured
# text boxes, panels and faces) into the output folder. Takes minutes; not part of the tests.
#
# Usage: scripts/measure-templates.sh [--out DIR] [--program PROGRAM] [--shapes 4:3,16:9]
#            [--backgrounds 1-39] [--photos all|none|NAME,...] [--picture FILE]...
#            [--option=--colours=plain]... [--keep] [--list-photos] [--help]
#   defaults: --out build/measure, --program build/app/vellomark (build it first)
# Installs the Debian packages it needs when they are missing (apt-get, via sudo unless
# root): LibreOffice Impress, poppler-utils, Python's numpy, scipy, Pillow and OpenCV with
# its face cascades, the theme fonts, and the packages the photographs come from.
set -eu
cd "$(dirname "$0")/.."

packages="libreoffice-impress poppler-utils python3 python3-numpy python3-scipy python3-pil
  python3-opencv opencv-data fonts-liberation2 fonts-dejavu-core fonts-crosextra-carlito
  fonts-crosextra-caladea python3-skimage mate-backgrounds plasma-workspace-wallpapers
  lomiri-wallpapers-16.04 lomiri-wallpapers-20.04"

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing="$missing $package"
    fi
done
if [ -n "$missing" ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "Installing:$missing" >&2
    $sudo apt-get update
    # shellcheck disable=SC2086 # one word a package
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
fi

# Debian's python3, whose modules the packages above installed (not another python3 that
# may come first on PATH).
exec /usr/bin/python3 scripts/measure_templates.py "$@"
