#!/usr/bin/env bash
# The part of scripts/screenshots.sh that runs on the virtual display.
#   screenshots_driver.sh PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$1
out=$2
"$program" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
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
keys() {
  xdotool windowfocus --sync "$window" key --delay 80 "$@"
  sleep 0.5
}
shot() {
  sleep 1
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/$1.png"
}

sleep 4 # the splash screen
xdotool getwindowname "$window" >&2
shot welcome
keys alt+h alt+k alt+w
xdotool type --delay 40 teapot
keys Return
sleep 4
shot hot-items
keys ctrl+s
shot save-menu
keys Escape
keys alt+f alt+b Tab Home Tab
xdotool type --delay 40 5
keys alt+e
shot filter
keys alt+f alt+c alt+i
sleep 3
shot hit-counts
keys alt+o alt+r
sleep 3
shot word-counts
# Completed listings on ebay.co.uk: the site box is next after the keyword box,
# "Completed listings only" four stops further.
# The table holds rows: the question before a new search is answered Yes.
keys alt+w Tab Down Tab Tab Tab Tab Tab space alt+g
sleep 1
xdotool key Return
sleep 4
shot search
# The Summary of those completed listings (Alt+Y); Escape closes its window.
keys alt+y
shot summary
summary_window=$(xdotool search --onlyvisible --name '^Summary of the hot items table' | head -1)
xdotool windowfocus --sync "$summary_window" key Escape
sleep 0.5
keys alt+t alt+n alt+g
sleep 45
# The chart shows the node that is clicked: the tree's top node.
xdotool mousemove 84 171 click 1
shot category-analysis
# Buyer Searches around "lamp", every letter and digit asked too ("Expand
# a-z" is two stops after the keyword box), then the listings of each suggestion.
keys alt+u alt+k
xdotool type --delay 40 lamp
keys Tab Tab space alt+g
sleep 4
keys alt+l
sleep 6
shot buyer-searches
kill "$pid"
