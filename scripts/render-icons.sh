#!/bin/sh
# Renders the application icon's PNG sizes from its SVG; run after editing the
# SVG and commit the PNGs with it (the build does not need an SVG renderer).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
icons=$root/data/desktop/icons
for size in 16 24 32 48 64 128 256 512; do
    rsvg-convert -w "$size" -h "$size" "$icons/org.pitchlore.Pitchlore.svg" -o "$icons/org.pitchlore.Pitchlore-$size.png"
done
