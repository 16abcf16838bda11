#!/bin/sh
# Makes a template of each picture with the built-in engine, types a title and a subtitle
# into its title slide as a person would, renders that slide with LibreOffice and puts the
# pages side by side on one contact sheet, to look at how the templates read.
#
# Usage: scripts/render-title-slides.sh [-p PROGRAM] [-o OPTION]... SHEET.png PICTURE...
#   PICTURE   a background's number (1 to 39), or a picture file
#   -p        the program (default: build/app/vellomark)
#   -o        an option for the export, e.g. -o --slides=16:9 -o --colours=plain
# Needs soffice (libreoffice-impress), pdftoppm (poppler-utils), montage (imagemagick)
# and python3.
set -eu
cd "$(dirname "$0")/.."

program=build/app/vellomark
options=
while getopts p:o: flag; do
    case $flag in
    p) program=$OPTARG ;;
    o) options="$options $OPTARG" ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 2 ] || { sed -n 's/^# \{0,1\}//;6,10p' "$0" >&2; exit 2; }
sheet=$1
shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/potx" "$work/typed" "$work/pages"

index=0
for picture in "$@"; do
    index=$((index + 1))
    name=$(printf '%02d' "$index")
    # shellcheck disable=SC2086 # the options are words of their own
    QT_QPA_PLATFORM=offscreen "$program" $options --export "$picture" "$work/potx/$name.potx"
    printf '%s\n' "$(basename "$picture")" >"$work/pages/$name.label"
done

# The first empty paragraph of the title slide is its title, the next its subtitle.
python3 - "$work" <<'EOF'
import glob, shutil, sys, zipfile

EMPTY = b'<a:p><a:endParaRPr lang="en-US"/></a:p>'

def paragraph(text):
    return b'<a:p><a:r><a:rPr lang="en-US" dirty="0"/><a:t>' + text + b'</a:t></a:r></a:p>'

for template in sorted(glob.glob(sys.argv[1] + "/potx/*.potx")):
    typed = template.replace("/potx/", "/typed/")
    with zipfile.ZipFile(template) as source, zipfile.ZipFile(typed, "w") as target:
        for item in source.infolist():
            data = source.read(item)
            if item.filename == "ppt/slides/slide1.xml":
                data = data.replace(EMPTY, paragraph(b"Harbour lights at dusk"), 1)
                data = data.replace(EMPTY, paragraph(b"Where the year took us"), 1)
            target.writestr(item, data)
EOF

soffice -env:UserInstallation="file://$work/profile" --headless --convert-to pdf \
    --outdir "$work/pages" "$work"/typed/*.potx >/dev/null 2>&1
for pdf in "$work"/pages/*.pdf; do
    pdftoppm -png -r 40 -f 1 -l 1 -singlefile "$pdf" "${pdf%.pdf}"
done
set --
for page in "$work"/pages/*.png; do
    set -- "$@" -label "$(cat "${page%.png}.label")" "$page"
done
montage "$@" -font DejaVu-Sans -pointsize 11 -tile 6x -geometry +6+6 -background '#d8d8d8' "$sheet"
echo "$sheet"
