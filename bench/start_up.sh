#!/usr/bin/env bash
# Start-up figures of the window, as a user meets them on a first start:
#   - first paint: from starting the program to the main window's first paint
#     (the program reports the moment when QUILLORY_REPORT_FIRST_PAINT is set);
#   - idle memory: the proportional set size (Pss, /proc/PID/smaps_rollup) of
#     the program and of every process it started, summed, a few seconds after
#     the first paint, with no browser window open.
#
#   bench/start_up.sh [RUNS]        (5 runs by default; medians at the end)
#
# Uses build/bin/quillory (or $QUILLORY_EXE), each run from a copy in a fresh
# temporary folder, so every run is a first start and no settings are touched.
# Runs under its own virtual display (xvfb-run) unless a display is set.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${QUILLORY_START_UP_INNER:-}" ]; then
  export QUILLORY_START_UP_INNER=1
  exec xvfb-run -a -s '-screen 0 1280x900x24' "$0" "$@"
fi

runs=${1:-5}
exe=${QUILLORY_EXE:-build/bin/quillory}
settle=${QUILLORY_SETTLE_SECONDS:-4}
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
[ -x "$exe" ] || { echo "no program at $exe: build it first (scripts/setup.sh)" >&2; exit 1; }

# The process and its descendants.
family() {
  local pid=$1 child
  echo "$pid"
  for child in $(pgrep -P "$pid" || true); do
    family "$child"
  done
}

# Summed Pss of the process and its descendants, in kB.
family_pss() {
  local total=0 pid kb
  for pid in $(family "$1"); do
    kb=$(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup" 2>/dev/null || true)
    total=$((total + ${kb:-0}))
  done
  echo "$total"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

paints=()
memories=()
for run in $(seq "$runs"); do
  dir=$(mktemp -d)
  cp "$exe" "$dir/quillory"
  : >"$dir/stderr"
  started=$(date +%s%3N)
  QUILLORY_REPORT_FIRST_PAINT=1 "$dir/quillory" 2>"$dir/stderr" >/dev/null &
  pid=$!
  painted=""
  for _ in $(seq 600); do
    painted=$(awk '/^first paint / { print $3; exit }' "$dir/stderr" || true)
    [ -n "$painted" ] && break
    sleep 0.05
  done
  if [ -z "$painted" ]; then
    echo "run $run: no first paint within 30 s" >&2
    kill "$pid" 2>/dev/null || true
    exit 1
  fi
  sleep "$settle"
  processes=$(family "$pid" | wc -l)
  kb=$(family_pss "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$dir"
  paint=$((painted - started))
  paints+=("$paint")
  memories+=("$kb")
  printf 'run %d: first paint %d ms, idle Pss %d MB in %d process(es)\n' \
    "$run" "$paint" $((kb / 1024)) "$processes"
done

printf 'median of %d runs: first paint %d ms, idle Pss %d MB\n' "$runs" \
  "$(printf '%s\n' "${paints[@]}" | median)" \
  $(($(printf '%s\n' "${memories[@]}" | median) / 1024))
