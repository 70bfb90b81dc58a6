#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) in build-fuzz/ with clang++-14, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, then runs each for a given
# time and prints per target: executions, coverage (libFuzzer's cov and ft
# figures) and findings. Exits non-zero when any target had a finding. Needs
# the packages of scripts/packages.txt (scripts/setup.sh installs them).
#
#   scripts/fuzz.sh [--seconds N] [--target NAME] [--seeds-only] [--no-build]
#                   [--timeout-scale N]
#
#   --seconds N    run each target N seconds (default 60)
#   --target NAME  run only that target (a name in fuzz/targets.txt)
#   --seeds-only   run each target once over its seeds, no fuzzing
#   --no-build     run the targets as they are built (a long run goes on
#                  while the sources change)
#   --timeout-scale N  multiply every target's time limit by N: libFuzzer
#                  times inputs by the clock, so a run at low priority on a
#                  busy machine counts the time other programs had the CPU
#
# Inputs a target finds are kept in build-fuzz/corpus/<target>/, so a later
# run goes on from them; its seeds come from fuzz/seeds/<target>.list (files
# of the repository, globs allowed) and fuzz/seeds/<target>/. Findings
# (crash-*, leak-*, timeout-*, oom-* files) land in
# build-fuzz/findings/<target>/, emptied when the target runs again;
# libFuzzer's output is in build-fuzz/logs/<target>.log (a run over the seeds
# uses <target>-seeds for both). A finding is
# repeated with: build-fuzz/bin/fuzz_<target> FILE
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
only=""
seeds_only=0
build=1
timeout_scale=1
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --target) only=$2; shift 2 ;;
    --seeds-only) seeds_only=1; shift ;;
    --no-build) build=0; shift ;;
    --timeout-scale) timeout_scale=$2; shift 2 ;;
    -h|--help) sed -n '2,27p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "Unknown argument: $1 (see --help)" >&2; exit 2 ;;
  esac
done
for value in "$seconds" "$timeout_scale"; do
  if ! [[ "$value" =~ ^[1-9][0-9]*$ ]]; then
    echo "--seconds and --timeout-scale need a whole number above 0, not \"$value\"" >&2
    exit 2
  fi
done

# name max_len rss_mb timeout_s, one line per target
mapfile -t target_lines < <(grep -v '^\s*#' fuzz/targets.txt | grep -v '^\s*$')
targets=()
for line in "${target_lines[@]}"; do
  read -r name _ <<<"$line"
  if [ -z "$only" ] || [ "$only" = "$name" ]; then targets+=("$line"); fi
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "No fuzz target named \"$only\"; the targets are listed in fuzz/targets.txt." >&2
  exit 2
fi

build_dir=${QUILLORY_FUZZ_BUILD_DIR:-build-fuzz}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ "$build" -eq 1 ] && [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DQUILLORY_FUZZ=ON "${launcher[@]}"
fi
build_targets=()
for line in "${targets[@]}"; do
  read -r name _ <<<"$line"
  build_targets+=("fuzz_$name")
done
if [ "$build" -eq 1 ]; then
  cmake --build "$build_dir" -j2 --target "${build_targets[@]}"
fi

export ASAN_OPTIONS="abort_on_error=0:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Copies a target's seeds into a folder of their own (file names kept unique).
gather_seeds() {
  local name=$1 into=$2 pattern file n=0
  rm -rf "$into"
  mkdir -p "$into"
  if [ -f "fuzz/seeds/$name.list" ]; then
    while read -r pattern; do
      [[ -z "$pattern" || "$pattern" == \#* ]] && continue
      for file in $pattern; do
        [ -f "$file" ] && cp "$file" "$into/$((n++))_$(basename "$file")"
      done
    done <"fuzz/seeds/$name.list"
  fi
  if [ -d "fuzz/seeds/$name" ]; then
    for file in "fuzz/seeds/$name"/*; do
      [ -f "$file" ] && cp "$file" "$into/$((n++))_$(basename "$file")"
    done
  fi
  return 0
}

# A figure of libFuzzer's output: the last "name: N" of its status lines.
last_figure() {
  grep -ao "$1: [0-9]*" "$2" | tail -n 1 | grep -o '[0-9]*$' || echo "-"
}

mkdir -p "$build_dir/logs"
any_findings=0
printf '%-20s %12s %8s %8s %9s\n' target executions cov ft findings
for line in "${targets[@]}"; do
  read -r name max_len rss_mb timeout_s <<<"$line"
  program="$build_dir/bin/fuzz_$name"
  corpus="$build_dir/corpus/$name"
  seeds="$build_dir/seeds/$name"
  findings="$build_dir/findings/$name"
  log="$build_dir/logs/$name.log"
  # A run over the seeds keeps out of a fuzzing run's way.
  if [ "$seeds_only" -eq 1 ]; then
    findings="$build_dir/findings/$name-seeds"
    log="$build_dir/logs/$name-seeds.log"
  fi
  gather_seeds "$name" "$seeds"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  options=(-max_len="$max_len" -rss_limit_mb="$rss_mb" -malloc_limit_mb="$rss_mb"
    -timeout="$((timeout_s * timeout_scale))" -artifact_prefix="$findings/" -print_final_stats=1)
  [ -f "fuzz/dict/$name.dict" ] && options+=(-dict="fuzz/dict/$name.dict")
  if [ "$seeds_only" -eq 1 ]; then
    options+=(-runs=0)
  else
    options+=(-max_total_time="$seconds")
  fi
  status=0
  "$program" "${options[@]}" "$corpus" "$seeds" >"$log" 2>&1 || status=$?
  executions=$(grep -ao 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
  count=$(find "$findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | wc -l)
  # A target that stopped without leaving an input behind failed all the same.
  [ "$status" -ne 0 ] && [ "$count" -eq 0 ] && count=1
  printf '%-20s %12s %8s %8s %9s\n' "$name" "${executions:--}" "$(last_figure cov "$log")" \
    "$(last_figure ft "$log")" "$count"
  if [ "$count" -gt 0 ]; then
    any_findings=1
    find "$findings" -type f -printf '    %p\n'
    echo "    (libFuzzer's output: $log)"
  fi
done
if [ "$any_findings" -ne 0 ]; then
  echo "Fuzzing found faults: see the findings above."
  exit 1
fi
