#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ and runs the core and widget tests
# there. The web-view tests (label "webview") are left out: Chromium's own code
# inside Qt WebEngine is not built for the sanitizers; so are the tests of an
# installed copy and its package (label "install"), which check packaging, not
# code, and the fuzz targets' seed run (label "fuzz"), built with the sanitizers
# already. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
QUILLORY_BUILD_DIR=build-asan scripts/setup.sh -DQUILLORY_SANITIZE=ON -DQUILLORY_BENCH=OFF
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
# new_delete_type_mismatch: Chromium inside Qt WebEngine deletes some of its own objects
# through a base of another size when a web view closes; that check would only
# ever report Chromium's code, never ours.
export ASAN_OPTIONS="abort_on_error=0:detect_stack_use_after_return=1:strict_string_checks=1:new_delete_type_mismatch=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
cd build-asan
ctest --output-on-failure -j2 -LE 'static|webview|install|fuzz|demo' "$@"
