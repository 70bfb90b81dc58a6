#!/usr/bin/env bash
# Everything CI checks, in order: set-up and build, the whole test suite (with
# the formatting check and the include fence), then the sanitizer build and
# its test run, then a short run of every fuzz target (any finding fails CI).
# Prints how long each step took.
set -euo pipefail
cd "$(dirname "$0")/.."
step() {
  local start=$SECONDS
  echo "== $*"
  "$@"
  echo "== $* took $(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s"
}
step scripts/test.sh
step scripts/sanitize.sh
step scripts/fuzz.sh --seconds 10
echo "== CI passed in $((SECONDS / 60)) min $((SECONDS % 60)) s"
