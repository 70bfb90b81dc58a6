#!/usr/bin/env bash
# Renders the icon's PNG sizes from its SVG (rsvg-convert, Debian package
# librsvg2-bin). Run it after a change of the SVG and commit the PNGs.
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" org.quillory.Quillory.svg -o "org.quillory.Quillory-$size.png"
done
