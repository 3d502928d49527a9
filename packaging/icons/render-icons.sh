#!/usr/bin/env bash
# Renders the PNG sizes of the icon from zelmorand.svg, after the drawing changes:
#
#     packaging/icons/render-icons.sh
#
# The PNGs are kept in the tree, so that building needs no SVG renderer; this script
# installs Debian's librsvg2-bin for rsvg-convert when it is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/../../scripts/install-dependencies.sh" librsvg2-bin
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" "$here/zelmorand.svg" \
    --output "$here/zelmorand-$size.png"
done
echo "rendered $(ls "$here"/zelmorand-*.png | wc -l) sizes"
