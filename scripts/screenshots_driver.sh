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
# The hit counts table is wider than the space beside the search form:
# Alt+M hides the form for this picture and shows it again.
keys alt+m
shot hit-counts
keys alt+m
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
# The column menu of the table's header (a right-click on "Ended").
xdotool mousemove 720 119 click 3
sleep 0.5
shot column-menu
xdotool key Escape
sleep 0.5
# The Summary of those completed listings (Alt+Y), its window filling the
# screen: the figures pane widened (its splitter handle dragged from x 540 to
# 661) and scrolled to its end (by condition, by week, sellers, offers and
# notes), beside the chart by week (Alt+W). There is no window manager to
# resize it, so xdotool does; a height of 791 pixels starts the scrolled
# figures at a whole line, and the 9 pixels above show only button edges.
keys alt+y
summary_window=$(xdotool search --onlyvisible --name '^Summary of the hot items table' | head -1)
xdotool windowsize "$summary_window" 1280 791 windowmove "$summary_window" 0 9
sleep 1
xdotool mousemove 540 400 mousedown 1 mousemove 600 400 mousemove 661 400 mouseup 1
xdotool windowfocus --sync "$summary_window" key alt+w
xdotool mousemove 300 400 click --repeat 40 --delay 20 5
xdotool mousemove 1279 799
shot summary
xdotool windowfocus --sync "$summary_window" key Escape
sleep 0.5
# The same search again, so that the history holds two runs of it. The
# History tab has no mnemonic: a click opens it. Its list shows the search on
# ebay.co.uk first (by site); both its runs are selected, as for Compare runs.
keys alt+g
sleep 1
xdotool key Return
sleep 4
xdotool mousemove 261 43 click 1
sleep 1
xdotool mousemove 40 118 click 1
sleep 1
xdotool mousemove 650 471 click 1 keydown shift mousemove 650 491 click 1 keyup shift
xdotool mousemove 1279 799
shot history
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
# Compare Keywords of three keywords typed one a line. Its tab's Alt+K is
# shared with the keyword boxes of the other tool pages: a click opens it.
keys alt+t
xdotool mousemove 544 69 click 1
sleep 0.5
keys alt+w
xdotool type --delay 40 teapot
xdotool key Return
xdotool type --delay 40 lamp
xdotool key Return
xdotool type --delay 40 vintage
keys alt+c
sleep 5
shot compare-keywords
kill "$pid"
