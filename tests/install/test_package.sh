#!/usr/bin/env bash
# Builds the Debian package with CPack into a temporary folder and checks its
# dependencies (from the Qt libraries the programs link, dpkg-shlibdeps) and
# its files.
#   test_package.sh BUILD_DIR
set -euo pipefail
build_dir=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
cpack --config "$build_dir/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/quillory_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libqt6core6 libqt6network6 libqt6widgets6 libqt6webenginewidgets6 libqt6charts6 \
  libqt6sql6 qt6-qpa-plugins libqt6sql6-sqlite; do
  grep -q "\b$library\b" <<<"$depends" || fail "$library is not among the dependencies"
done
files=$(dpkg-deb -c "$deb")
for file in ./usr/bin/quillory ./usr/bin/quillory-cli ./usr/share/quillory/catanalysisdata.txt \
  ./usr/share/applications/org.quillory.Quillory.desktop \
  ./usr/share/metainfo/org.quillory.Quillory.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/org.quillory.Quillory.svg \
  ./usr/share/icons/hicolor/48x48/apps/org.quillory.Quillory.png; do
  grep -q " $file\$" <<<"$files" || fail "$file is not in the package"
done
grep -q "quillory-fixture-server\|/test_" <<<"$files" && fail "test programs are in the package"
echo "package: $(basename "$deb")"
