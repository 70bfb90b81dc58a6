#!/usr/bin/env bash
# Sets everything up, then starts Quillory against the fixture eBay server:
# every search, count and research tool answers from recorded pages and
# nothing leaves the machine: links open the recorded pages in the program's
# own browser window. The window's title says it is the demo. The demo keeps
# its settings, cookies and data in a "demo" folder of their own
# (build/bin/demo/), apart from a real run's. The README says what it holds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
source scripts/demo_server.sh
trap stop_demo_server EXIT
start_demo_server build tests/fixtures/demo/routes.txt
echo "Fixture eBay server on 127.0.0.1:$DEMO_SERVER_PORT"
export QUILLORY_DEMO=1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running under a virtual display (xvfb-run)."
  xvfb-run -a build/bin/quillory
else
  build/bin/quillory
fi
