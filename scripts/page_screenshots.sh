#!/usr/bin/env bash
# Screenshots of every page of the window at 800x600 (the first-start size) and
# at 1280x800, under a virtual display, with the demo's fixture eBay server
# behind the searches and tools.
#
#   scripts/page_screenshots.sh [OUTPUT_FOLDER]     (default build/screenshots)
#
# Writes OUTPUT_FOLDER/800x600/*.png and OUTPUT_FOLDER/1280x800/*.png.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
cmake --build build --target quillory-screenshots
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
for size in 800x600 1280x800; do
  xvfb-run -a -s "-screen 0 1600x1200x24" build/bin/quillory-screenshots "$out/$size" "$size"
done
