# Sourced by the scripts that run Quillory against the fixture eBay server
# (demo, end-to-end test, screenshots):
#   start_demo_server BUILD_DIR ROUTE_FILE [REQUEST_LOG]
# starts BUILD_DIR/bin/quillory-fixture-server with the route file (and, when
# given, a file that gets a line per request it receives) and points
# the proxy setting of every program started afterwards at it; DEMO_SERVER_PORT
# holds its port. stop_demo_server ends it (call it from the caller's EXIT trap).
DEMO_SERVER_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

start_demo_server() {
  local build_dir=$1 routes=$2 port
  local log=()
  [ -n "${3:-}" ] && log=(--log "$3")
  coproc DEMO_SERVER { exec "$build_dir/bin/quillory-fixture-server" --routes "$routes" "${log[@]}"; }
  DEMO_SERVER_STARTED=$DEMO_SERVER_PID
  read -r port <&"${DEMO_SERVER[0]}"
  DEMO_SERVER_PORT=${port##*[!0-9]}
  export http_proxy="http://127.0.0.1:$DEMO_SERVER_PORT" HTTP_PROXY="http://127.0.0.1:$DEMO_SERVER_PORT"
  export https_proxy="http://127.0.0.1:$DEMO_SERVER_PORT" HTTPS_PROXY="http://127.0.0.1:$DEMO_SERVER_PORT"
  unset no_proxy NO_PROXY
  # eBay is read over https: the server's certificate comes from the test authority.
  export QUILLORY_EXTRA_CA_CERTS="$DEMO_SERVER_ROOT/tests/fixtures/tls/test_ca.pem"
  # The browser windows (Chromium) keep their own trust store; here they only
  # ever reach the loopback server.
  export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-} --ignore-certificate-errors"
}

stop_demo_server() {
  [ -n "${DEMO_SERVER_STARTED:-}" ] && kill "$DEMO_SERVER_STARTED" 2>/dev/null || true
}
