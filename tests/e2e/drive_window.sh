#!/usr/bin/env bash
# Runs inside the virtual display of test_end_to_end.sh: starts the program and
# works it with real key presses and a click, as a user would.
#   drive_window.sh PROGRAM OUTPUT_FOLDER [demo]
set -euo pipefail
program=$1
out=$2
mode=${3:-real}

"$program" >"$out/program.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits until the program's main window is shown (up to a minute); windows
# that come and go while the program starts are passed over.
window=
for _ in $(seq 120); do
  for candidate in $(xdotool search --onlyvisible --name '^Quillory - Bidquarry' 2>/dev/null); do
    xdotool getwindowgeometry "$candidate" >/dev/null 2>&1 && window=$candidate
  done
  [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || { echo "FAIL: the main window did not appear" >&2; exit 1; }

# The keys go to whichever window has the focus: the splash screen closes on
# its own; without a window manager the main window gets the focus here.
keys() {
  xdotool windowfocus --sync "$window" key --delay 80 "$@"
  sleep 0.3
}
text() {
  xdotool windowfocus --sync "$window" type --delay 40 "$1"
  sleep 0.3
}
# Waits until FILE exists and has stopped growing (up to a minute).
wait_for_file() {
  for _ in $(seq 120); do
    if [ -s "$1" ]; then
      sleep 0.5
      return 0
    fi
    sleep 0.5
  done
  fail "$1 was not written"
}
# Waits until the save dialog has the keyboard (up to half a minute): on a
# busy machine it can take longer to open than any fixed pause, and keys typed
# before it is there go to the main window.
wait_for_save_dialog() {
  local focused
  for _ in $(seq 60); do
    focused=$(xdotool getwindowfocus 2>/dev/null || true)
    if [ -n "$focused" ] && [ "$focused" != "$window" ] &&
      [[ "$(xdotool getwindowname "$focused" 2>/dev/null)" == Save* ]]; then
      sleep 0.3
      return 0
    fi
    sleep 0.5
  done
  fail "no save dialog for $1"
}
# Saves the table of the page in view as CSV through its Save menu and the
# file dialog.
save_csv() {
  keys ctrl+s
  keys Down Down Down Down Return
  wait_for_save_dialog "$1"
  xdotool key --delay 40 ctrl+a
  xdotool type --delay 30 "$1"
  xdotool key Return
  wait_for_file "$1"
}

# Opens the first listing's title link in the hot items table from the
# keyboard. A real run hands the address to the desktop's browser; the demo
# opens it in a browser window of its own, which is closed again with Escape.
open_first_title() {
  # The Hot Items data page's tab, beside the search form, at the first-start
  # window size.
  keys alt+h
  xdotool mousemove --window "$window" 318 69 click 1
  sleep 1
  # A click anywhere low in the table gives it the keyboard; the first row's
  # title is then six cells right of the first cell, and Enter opens its link.
  xdotool mousemove --window "$window" 560 450 click 1
  sleep 0.5
  keys ctrl+Home Right Right Right Right Right Right Return
  local browser=
  for _ in $(seq 60); do
    if [ "$mode" = demo ]; then
      browser=$(xdotool search --onlyvisible --name '\| eBay$' 2>/dev/null | head -n 1 || true)
      [ -n "$browser" ] && break
    else
      [ -s "$out/desktop_opened" ] && return 0
    fi
    sleep 0.5
  done
  [ -n "$browser" ] || fail "the title's link opened nothing"
  xdotool windowfocus --sync "$browser" key Escape
  for _ in $(seq 20); do
    xdotool search --onlyvisible --name '\| eBay$' >/dev/null 2>&1 || break
    sleep 0.5
  done
  sleep 0.5
}

sleep 4 # the splash screen stands over the window for three seconds
# Hot Items tab, Keyword page, keyword box; Enter starts the search.
keys alt+h alt+k alt+w
text lamp
keys Return
sleep 4
save_csv "$out/all.csv"

# Filter: listings with more than 5 bids.
keys alt+f alt+b Tab
keys Home Tab
text 5
keys alt+e
sleep 2
save_csv "$out/filtered.csv"

# Word counts of the filtered table: with no hits counted, "Use hits data"
# starts unticked.
keys alt+o alt+r
sleep 3
save_csv "$out/words.csv"
open_first_title

# Close with Ctrl+Q; the table holds data, so the program asks first: Enter
# answers Yes.
keys ctrl+q
sleep 1
xdotool key Return
for _ in $(seq 60); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.5
done
kill -0 "$pid" 2>/dev/null && fail "the program did not close"
wait "$pid" || fail "the program ended with an error"
trap - EXIT
