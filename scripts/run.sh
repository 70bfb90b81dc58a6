#!/usr/bin/env bash
# Sets everything up, then starts Quillory.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Qt WebEngine refuses to run its sandbox as root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: Quillory is a desktop program and needs one."
  echo "On a machine without a screen, run it under a virtual display:"
  echo "    xvfb-run -a build/bin/quillory"
  exit 0
fi
exec build/bin/quillory "$@"
