#!/usr/bin/env bash
# Sets everything up, then starts Quillory against the fixture eBay server:
# searches on ebay.com answer from recorded pages and nothing leaves the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
coproc SERVER { exec build/bin/quillory-fixture-server --routes tests/fixtures/demo/routes.txt; }
trap 'kill "$SERVER_PID" 2>/dev/null || true' EXIT
read -r port <&"${SERVER[0]}"
port=${port##*[!0-9]}
echo "Fixture eBay server on 127.0.0.1:$port"
export http_proxy="http://127.0.0.1:$port" HTTP_PROXY="http://127.0.0.1:$port"
export https_proxy="http://127.0.0.1:$port" HTTPS_PROXY="http://127.0.0.1:$port"
unset no_proxy NO_PROXY
# eBay is read over https: the server's certificate comes from the test authority.
export QUILLORY_EXTRA_CA_CERTS="$PWD/tests/fixtures/tls/test_ca.pem"
# The browser windows (Chromium) keep their own trust store; here they only
# ever reach the loopback server.
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-} --ignore-certificate-errors"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running under a virtual display (xvfb-run)."
  xvfb-run -a build/bin/quillory
else
  build/bin/quillory
fi
