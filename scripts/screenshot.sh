#!/bin/sh
# Saves pictures of the main window, one per tab, plus the add-play, copy-play,
# play-info, backup and name-conflict dialogs, the preferences (each tab), the
# SMTP settings, player symbols, default colours and field set dialogs, the help window, the export dialog (play and category)
# with its PDF page, its GIF page and its Video page (plus the animation's web page in
# OUTDIR/gif-page), the print dialog with its preview in each layout, the property
# dialogs (player, line, ellipse, text), the two formation dialogs as a coach uses
# them, the Field tab and the previous positions and lines under a later sequence,
# into OUTDIR, and the animation window of every play (normal and presentation
# size, at the first still and in the middle of a movement) into OUTDIR/animation.
# The program runs under a virtual X server on a temporary home
# holding a few example plays, so the real user's files are never touched.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 OUTDIR" >&2
    exit 2
fi
out=$1
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
tool=$build/src/app/pitchlore-screenshot

if [ ! -x "$tool" ]; then
    cmake --build "$build" --target pitchlore-screenshot
fi

mkdir -p "$out"
out=$(cd "$out" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT INT TERM
mkdir -p "$home/.local/share" "$home/.config" "$home/run" "$home/common"
chmod 700 "$home/run"

HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config \
XDG_RUNTIME_DIR=$home/run XDG_DATA_DIRS=$home/common QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$tool" "$out"

ls "$out"/*.png

# The PDF documents' pages as pictures.
if command -v pdftoppm >/dev/null 2>&1; then
    for pdf in "$out"/*.pdf; do
        [ -e "$pdf" ] && pdftoppm -png -r 60 "$pdf" "${pdf%.pdf}-page"
    done
fi
