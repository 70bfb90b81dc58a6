#!/usr/bin/env bash
# Fails when a source file under src, tests, bench or fuzz differs from what
# clang-format (configuration in .clang-format) makes of it; prints the places.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
  echo "clang-format is missing: scripts/setup.sh installs it" >&2
  exit 1
fi
find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 "$clang_format" --dry-run -Werror
echo "clang-format: every file of src, tests, bench and fuzz is formatted"
