#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs:
# the programs, the category list file, the menu entry, the icon and the
# AppStream description (both validated). Then runs the installed quillory-cli
# from its read-only prefix as a user with a fresh home folder: a category
# analysis against the fixture eBay server reads the installed category list
# file and writes its data into the user's data folder. Searches and research
# tools of the demo answer on every site.
#   test_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build_dir=$(realpath "$1")
source_dir=$(realpath "$2")
source "$source_dir/scripts/demo_server.sh"
source "$source_dir/tests/install/installed_copy.sh"
install_copy "$build_dir"

id=org.quillory.Quillory
for file in bin/quillory bin/quillory-cli share/quillory/catanalysisdata.txt \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$id.svg; do
  [ -f "$PREFIX/$file" ] || fail "$file is not installed"
done
for size in 16 24 32 48 64 128 256; do
  png=$PREFIX/share/icons/hicolor/${size}x$size/apps/$id.png
  [ -f "$png" ] || fail "no ${size}x$size icon"
  # The PNG header holds width and height as 32-bit numbers at bytes 16 and 20.
  [ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')" = \
    "0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ] ||
    fail "the ${size}x$size icon has another size"
done
# The daily run of the tracked searches: a user timer and its service, installed
# off (no link that enables them), the service naming the installed quillory-cli.
units=$PREFIX/lib/systemd/user
for unit in quillory-track.service quillory-track.timer; do
  [ -f "$units/$unit" ] || fail "$unit is not installed"
done
grep -qx "ExecStart=$PREFIX/bin/quillory-cli track run" "$units/quillory-track.service" ||
  fail "the service does not run the installed quillory-cli: $(grep ExecStart "$units/quillory-track.service")"
[ -z "$(find "$PREFIX" -path '*.wants*')" ] || fail "a unit is installed enabled"
# The user manager's checks need a runtime folder of their own.
runtime=$WORK/runtime
mkdir -m 700 "$runtime"
verified=$(XDG_RUNTIME_DIR=$runtime systemd-analyze verify --user \
  "$units/quillory-track.service" "$units/quillory-track.timer" 2>&1) ||
  fail "systemd-analyze verify: $verified"
[ -z "$verified" ] || fail "systemd-analyze verify warns: $verified"
[ ! -e "$PREFIX/bin/catanalysisdata.txt" ] || fail "the category list file is installed beside the programs"
desktop-file-validate "$PREFIX/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --strict "$PREFIX/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli validate"

find "$PREFIX" | sort >"$WORK/before"
help=$(as_user "$PREFIX/bin/quillory-cli" --help)
grep -q "collect" <<<"$help" || fail "quillory-cli --help"

start_demo_server "$build_dir" "$source_dir/tests/fixtures/demo/routes.txt"
as_user "$PREFIX/bin/quillory-cli" collect categories --site ebay.com ||
  fail "quillory-cli collect categories failed"
data=$TEST_HOME/.local/share/quillory/qdata
[ -s "$data/ebaycom_cats.qdf" ] || fail "no category tree in $data"
shown=$(as_user "$PREFIX/bin/quillory-cli" show categories --site ebay.com)
grep -q "Antiques" <<<"$shown" || fail "quillory-cli show does not read the collected tree"
# The demo's routes answer on every site: three pages of teapots in the site's
# currency, and the research tools where the site has them.
for site_and_sign in "ebay.com:\$" "ebay.co.uk:£" "ebay.com.au:AU \$" "ebay.ca:C \$"; do
  site=${site_and_sign%%:*}
  sign=${site_and_sign#*:}
  for completed in "" --completed; do
    rows=$(as_user "$PREFIX/bin/quillory-cli" search --keyword teapot --site "$site" $completed |
      tail -n +2)
    [ "$(grep -c . <<<"$rows")" -eq 9 ] || fail "teapot on $site $completed: $rows"
    # The price column, its colour markup left aside.
    [ "$(cut -f3 <<<"$rows" | sed 's/<[^>]*>//g' | grep -c "^$sign[0-9]")" -eq 9 ] ||
      fail "not every price on $site is in $sign: $rows"
  done
  as_user "$PREFIX/bin/quillory-cli" collect searches --site "$site" >/dev/null 2>&1 ||
    fail "popular searches on $site"
done
for site in ebay.com ebay.co.uk; do
  as_user "$PREFIX/bin/quillory-cli" collect bestsellers --site "$site" --category 20081 \
    >/dev/null 2>&1 ||
    fail "best sellers on $site"
done
find "$PREFIX" | sort | diff "$WORK/before" - || fail "the installed copy wrote into its prefix"
echo "installed copy: files in place and valid, data in $data"
