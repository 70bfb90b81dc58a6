#!/usr/bin/env bash
# The real program, installed into a read-only prefix and run by a user with a
# fresh home folder under a virtual display, against the fixture eBay server:
# a keyword search, a filter, a word count and saves to CSV through real key
# presses (xdotool), then a close with its confirmation. Checks the saved rows,
# and that the settings and the data folder landed in the user's folders.
#   test_end_to_end.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build_dir=$(realpath "$1")
source_dir=$(realpath "$2")
source "$source_dir/scripts/demo_server.sh"
source "$source_dir/tests/install/installed_copy.sh"
install_copy "$build_dir"
find "$PREFIX" | sort >"$WORK/before"
out=$TEST_HOME/out
mkdir -p "$out"
[ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$out"

start_demo_server "$build_dir" "$source_dir/tests/fixtures/demo/routes.txt"
as_user xvfb-run -a -s "-screen 0 1280x800x24" \
  "$source_dir/tests/e2e/drive_window.sh" "$PREFIX/bin/quillory" "$out" ||
  { cat "$out/program.log" >&2 || true; fail "driving the window failed"; }

python3 - "$out" "$TEST_HOME" <<'PYTHON'
import csv, io, os, re, sys
out, home = sys.argv[1], sys.argv[2]

def rows(name):
    with open(os.path.join(out, name), encoding="utf-8-sig", newline="") as f:
        return list(csv.reader(f))

def plain(cell):
    return re.sub(r"<[^>]*>", "", cell)

def check(ok, what):
    if not ok:
        sys.exit("FAIL: " + what)

every = rows("all.csv")
check(every[0][:2] == ["Bids", "Item #"], "the hot items header: %r" % every[0])
listings = every[1:]
check(len(listings) >= 3, "the search saved %d rows" % len(listings))
bids = lambda row: int(row[0]) if row[0].isdigit() else -1
expected = [row for row in listings if bids(row) > 5]
check(0 < len(expected) < len(listings), "the fixture has rows on both sides of the filter")
filtered = rows("filtered.csv")
check(filtered[0] == every[0], "the filtered header")
check(filtered[1:] == expected, "the filtered rows: %r, expected %r" % (filtered[1:], expected))

words = rows("words.csv")
check(len(words) > 1, "the word counts table is empty")
titles = " ".join(plain(row[6]).lower() for row in expected)
for row in words[1:]:
    check(row[0].lower() in titles, "word %r is in no filtered title" % row[0])

settings = os.path.join(home, ".config/quillory/quillory.ini")
check(os.path.isfile(settings), "no settings file in the user's config folder")
with open(settings, encoding="utf-8", errors="replace") as f:
    text = f.read()
check(re.search(r"^Item\d*=lamp\s*$", text, re.M | re.I) is not None,
      "the keyword history in the settings file:\n" + text)
check(os.path.isdir(os.path.join(home, ".local/share/quillory/qdata")),
      "no qdata folder in the user's data folder")
print("end to end: %d rows, %d after the filter, %d words" % (len(listings), len(expected), len(words) - 1))
PYTHON
find "$PREFIX" | sort | diff "$WORK/before" - || fail "the installed copy wrote into its prefix"
