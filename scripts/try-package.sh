#!/bin/sh
# Tries the Debian package the way a user meets it, without touching the
# system: unpacks build/pitchlore_*.deb into a scratch root, registers its
# file types and menu entry there, starts the program from the menu entry
# under a virtual X server, then opens an exchange file the way a double-click
# does (gio, as the desktops use it) and checks that the running window took
# the play. Pictures go to OUTDIR. Run `make package` first.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 OUTDIR" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
deb=$(ls "$build"/pitchlore_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "no package in $build: run make package" >&2; exit 1; }
mkdir -p "$1"
out=$(cd "$1" && pwd)

scratch=$(mktemp -d)
xvfb=
cleanup() {
    [ -z "${program:-}" ] || kill "$program" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

dpkg-deb -x "$deb" "$scratch/root"
share=$scratch/root/usr/share
update-mime-database "$share/mime" >/dev/null 2>&1
update-desktop-database "$share/applications"

export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" XDG_CONFIG_HOME="$scratch/home/.config"
export XDG_RUNTIME_DIR="$scratch/home/run" XDG_DATA_DIRS="$share:/usr/share" PATH="$scratch/root/usr/bin:$PATH"
export QT_QPA_PLATFORM=xcb XDG_CURRENT_DESKTOP=GNOME
unset PITCHLORE_PROGRAM_FOLDER
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# The program of this try: the one running with the scratch home (other
# people's programs may run on the same machine).
ours() {
    for p in $(pgrep -x pitchlore); do
        if tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "HOME=$HOME"; then echo "$p"; fi
    done
}

display=:$(( $$ % 500 + 100 ))
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
sleep 2

# A play in the database, so the start asks nothing; another one to open.
plays="$XDG_DATA_HOME/Quorvane/Soccer Pitchlore 010/"
pitchlore-cli samples "$root/data/sampleplays" -o "$scratch/samples.bak" --kvt "$scratch/kvt" >/dev/null
set -- "$scratch"/kvt/*.kvt
mkdir -p "$plays"
pitchlore-cli import "$1" --into "$plays" >/dev/null
cp "$2" "$scratch/opened.kvt"
wanted=$(pitchlore-cli dump "$2" | sed -n 's/.*"Drillname": *"\([^"]*\)".*/\1/p' | head -1)

# The first start writes the settings and offers the sample plays (a modal
# question nobody answers here): keep its picture, then start again.
gio launch "$share/applications/org.pitchlore.Pitchlore.desktop"
sleep 8
first=$(ours)
[ -n "$first" ] || { echo "FAIL: the menu entry started nothing" >&2; exit 1; }
import -window root "$out/first-start.png"
kill "$first"
sleep 1

gio launch "$share/applications/org.pitchlore.Pitchlore.desktop"
sleep 8
program=$(ours)
[ -n "$program" ] || { echo "FAIL: the menu entry started nothing" >&2; exit 1; }
import -window root "$out/started.png"

echo "file type: $(gio info -a standard::content-type "$scratch/opened.kvt" | sed -n 's/.*content-type: //p')"
gio open "$scratch/opened.kvt"
sleep 6
import -window root "$out/opened.png"
[ "$(ours)" = "$program" ] || echo "FAIL: not just the first program runs: $(ours)" >&2
if pitchlore-cli scan "$plays" | cut -f3 | grep -qxF "$wanted"; then
    echo "opened: $wanted is in the running program's database"
else
    echo "FAIL: $wanted was not imported" >&2
    exit 1
fi
