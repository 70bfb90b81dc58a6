#!/usr/bin/env bash
# Sets everything up, then runs the whole test suite (widget tests offscreen,
# tests that need a real display under xvfb-run).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
cd build
ctest --output-on-failure -j2 "$@"
