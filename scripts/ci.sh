#!/usr/bin/env bash
# Everything CI checks, in order: set-up and build, the whole test suite (with
# the formatting check and the include fence), then the sanitizer build and
# its test run, then every fuzz target over its seeds and committed findings
# (any fault fails CI). CI explores no random inputs, so whether it passes
# depends on the code alone; longer random runs are scripts/fuzz.sh's, run by
# hand before a change is handed in. Prints how long each step took.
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
step scripts/fuzz.sh --seeds-only
echo "== CI passed in $((SECONDS / 60)) min $((SECONDS % 60)) s"
