#!/usr/bin/env bash
# Makes the README's screenshots (docs/screenshots/*.png) from the demo: the
# built program, installed into a temporary folder, runs against the fixture
# eBay server on a virtual 1280x800 display and is worked with key presses
# (xdotool); xwd takes each picture. Run it after a change of a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
source scripts/demo_server.sh
work=$(mktemp -d)
trap 'stop_demo_server; rm -rf "$work"' EXIT
cmake --install build --prefix "$work/prefix" >/dev/null
# A portable copy in the temporary folder, filling the screen; as the demo it
# reads its settings from the demo folder beside the program.
mkdir -p "$work/prefix/bin/demo"
printf '[SETTINGS]\r\nWindowLeft=0\r\nWindowTop=0\r\nWindowWidth=1280\r\nWindowHeight=800\r\n' \
  >"$work/prefix/bin/demo/quillory.ini"
start_demo_server build tests/fixtures/demo/routes.txt
export QUILLORY_DEMO=1 HOME=$work
xvfb-run -a -s "-screen 0 1280x800x24" scripts/screenshots_driver.sh \
  "$work/prefix/bin/quillory" "$PWD/docs/screenshots"
echo "Screenshots written to docs/screenshots/"
