#!/usr/bin/env bash
# The real program, installed into a read-only prefix and run by a user with a
# fresh home folder under a virtual display, against the fixture eBay server:
# a keyword search, a filter, a word count and saves to CSV through real key
# presses (xdotool), a click on a listing's title, then a close with its
# confirmation. Checks the saved rows, that the settings and the data folder
# landed in the user's folders, and that nothing left the machine: every
# connection the run opened went to the loopback (strace), and the title's
# link went to the desktop's browser (a recording stand-in) in a real run, to
# the program's own browser window through the fixture server in the demo.
#   test_end_to_end.sh BUILD_DIR SOURCE_DIR [demo]
# With "demo" the program runs as the demo (QUILLORY_DEMO), whose files must
# all land in the "demo" folders of the user's folders.
set -euo pipefail
build_dir=$(realpath "$1")
source_dir=$(realpath "$2")
mode=${3:-real}
source "$source_dir/scripts/demo_server.sh"
source "$source_dir/tests/install/installed_copy.sh"
install_copy "$build_dir"
find "$PREFIX" | sort >"$WORK/before"
out=$TEST_HOME/out
mkdir -p "$out"
[ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$out"

# Stand-ins for every web browser the desktop could start: each records the
# address it was given.
browsers=$WORK/browsers
mkdir -p "$browsers"
for name in xdg-open x-www-browser sensible-browser www-browser firefox chromium google-chrome; do
  printf '#!/bin/sh\necho "$*" >>"%s/desktop_opened"\n' "$out" >"$browsers/$name"
  chmod 755 "$browsers/$name"
done
export PATH="$browsers:$PATH" BROWSER="$browsers/xdg-open"
if [ "$mode" = demo ]; then
  export QUILLORY_DEMO=1
else
  unset QUILLORY_DEMO
fi

start_demo_server "$build_dir" "$source_dir/tests/fixtures/demo/routes.txt" "$WORK/requests.log"
as_user strace -f --seccomp-bpf -qq -e trace=socket,connect,sendto,sendmsg,sendmmsg \
  -e signal=none -o "$out/connections" \
  xvfb-run -a -s "-screen 0 1280x800x24" \
  "$source_dir/tests/e2e/drive_window.sh" "$PREFIX/bin/quillory" "$out" "$mode" ||
  { cat "$out/program.log" >&2 || true; fail "driving the window failed"; }

python3 - "$out" "$TEST_HOME" "$mode" "$WORK/requests.log" <<'PYTHON'
import csv, io, os, re, sys
out, home, mode, requests = sys.argv[1:5]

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

# The demo keeps everything in folders of its own: a real run finds none of it.
own = "demo/" if mode == "demo" else ""
settings = os.path.join(home, ".config/quillory", own + "quillory.ini")
check(os.path.isfile(settings), "no settings file in the user's config folder")
with open(settings, encoding="utf-8", errors="replace") as f:
    text = f.read()
check(re.search(r"^Item\d*=lamp\s*$", text, re.M | re.I) is not None,
      "the keyword history in the settings file:\n" + text)
check(os.path.isdir(os.path.join(home, ".local/share/quillory", own + "qdata")),
      "no qdata folder in the user's data folder")
if mode == "demo":
    written = [os.path.relpath(os.path.join(folder, name), home)
               for folder, _, names in os.walk(home) for name in names]
    # Besides its own folders only what is no one's data may be written: the
    # browser engine's empty certificate store and Qt's shader cache.
    outside = [path for path in written
               if not re.match(r"(\.config|\.local/share)/quillory/demo/", path)
               and not re.match(r"out/|\.pki/nssdb/|\.cache/qtshadercache", path)]
    check(not outside, "the demo wrote outside its folders: %r" % outside)

# Nothing left the machine: no stream was opened and no datagram sent to
# anywhere but the loopback. (The browser engine connects a datagram socket to
# a public address to learn whether a route exists; that sends nothing.)
LOOPBACK = re.compile(r"127\.\d+\.\d+\.\d+|::1|::ffff:127\.\d+\.\d+\.\d+")
ADDRESS = re.compile(r'inet_addr\("([^"]+)"\)|inet_pton\(AF_INET6, "([^"]+)"')
kinds, peers = {}, {}
# A call another thread interrupts is traced in two lines: "socket(AF_INET,
# SOCK_DGRAM... <unfinished ...>", then "<... socket resumed>) = 48".
unfinished_kinds = {}
with open(os.path.join(out, "connections"), encoding="utf-8", errors="replace") as f:
    for line in f:
        resumed = re.match(r"(\d+)\s+<\.\.\. socket resumed>.*= (\d+)\s*$", line)
        if resumed and resumed.group(1) in unfinished_kinds:
            kind = unfinished_kinds.pop(resumed.group(1))
            kinds[resumed.group(2)] = kinds[(resumed.group(1), resumed.group(2))] = kind
            continue
        started = re.match(r"(\d+)\s+socket\(.*<unfinished \.\.\.>", line)
        if started and "AF_INET" in line:
            unfinished_kinds[started.group(1)] = "datagram" if "SOCK_DGRAM" in line else "stream"
            continue
        call = re.match(r"(\d+)\s+(\w+)\((\d+)?", line)
        if not call:
            continue
        thread, name, result = call.group(1), call.group(2), re.search(r"= (\d+)\s*$", line)
        if name == "socket" and result and "AF_INET" in line:
            kind = "datagram" if "SOCK_DGRAM" in line else "stream"
            # Processes share no file numbers: the thread that made a socket
            # is asked first, the last socket of the number after it.
            kinds[result.group(1)] = kinds[(thread, result.group(1))] = kind
            continue
        address = ADDRESS.search(line)
        host = address and (address.group(1) or address.group(2))
        fd = call.group(3)
        if name == "connect" and host:
            peers[fd] = host
            kind = kinds.get((thread, fd), kinds.get(fd))
            check(LOOPBACK.fullmatch(host) or kind == "datagram",
                  "a connection left the machine: " + line.strip())
        elif name.startswith("send"):
            target = host or peers.get(fd)
            check(not target or LOOPBACK.fullmatch(target),
                  "a datagram left the machine: " + line.strip())
# The trace saw the program reach the fixture server.
check(any(LOOPBACK.fullmatch(host) for host in peers.values()),
      "no connection to the fixture server was traced")
# ...and the listing's link went where it should: the desktop's browser in a
# real run; in the demo, the program's own window, through the fixture server.
opened_path = os.path.join(out, "desktop_opened")
opened = open(opened_path).read().split() if os.path.exists(opened_path) else []
with open(requests, encoding="utf-8") as f:
    asked = [line.split(" ", 1)[1].strip() for line in f]
item_pages = [address for address in asked if "/itm/" in address]
if mode == "demo":
    check(opened == [], "the demo handed %r to the desktop" % opened)
    check(len(item_pages) == 1 and item_pages[0].startswith("https://www.ebay.com/itm/"),
          "the demo's browser window asked for %r" % item_pages)
else:
    check(len(opened) == 1 and opened[0].startswith("https://www.ebay.com/itm/"),
          "the desktop was given %r" % opened)
    check(item_pages == [], "a real run's link was read by the program: %r" % item_pages)
print("end to end (%s): %d rows, %d after the filter, %d words, %d requests" % (
    mode, len(listings), len(expected), len(words) - 1, len(asked)))
PYTHON
find "$PREFIX" | sort | diff "$WORK/before" - || fail "the installed copy wrote into its prefix"
