#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and the address and
# undefined-behaviour sanitizers, and runs each for a while, a few at a time.
# Any finding fails. CI runs every target for a minute; before a release, run
# them for longer:
#
#   scripts/fuzz.sh [--seconds N] [--jobs N] [--nice] [--build DIR] [TARGET ...]
#
# TARGET is one of number_parse line_editor terminal_keys window_keys
# console_font drawing (all by default). --nice runs the targets at the lowest
# priority. In the build tree (build/fuzz, the preset "fuzz", unless --build
# says otherwise) each target keeps its corpus from run to run in
# corpus/TARGET, seeded by fuzz/make_seeds.py; this run's findings land in
# findings/TARGET and its log in logs/TARGET.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/packages.sh" build fuzz

all_targets=(number_parse line_editor terminal_keys window_keys console_font drawing)
seconds=60
jobs=3
nice_level=0
build="$root/build/fuzz"
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --nice) nice_level=19; shift ;;
    --build) build=$(realpath -m "$2"); shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

cmake -S "$root" --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzz}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-16
system_font=/usr/share/consolefonts/default8x16.psf.gz

# Inputs as large as the target's input can be: an entry, a console font.
max_len() {
  case "$1" in
    number_parse) echo 256 ;;
    console_font) echo 65536 ;;
    *) echo 4096 ;;
  esac
}

run_target() {
  local target=$1
  local corpus="$build/corpus/$target" findings="$build/findings/$target"
  # Only this run's findings count: copy one out before running again.
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings" "$build/logs"
  # The system's font is under its own licence: it joins the corpus here, never the repository.
  python3 "$root/fuzz/make_seeds.py" "$target" "$corpus" $([ -f "$system_font" ] && echo "$system_font")
  nice -n "$nice_level" "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=30 \
    -max_len="$(max_len "$target")" -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" >"$build/logs/$target.log" 2>&1
}

# At most $jobs at once; each target's exit status in a file of this run's own.
mkdir -p "$build"
status_dir=$(mktemp -d "$build/status.XXXXXX")
trap 'rm -rf "$status_dir"' EXIT
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  (run_target "$target" && echo 0 >"$status_dir/$target" || echo $? >"$status_dir/$target") &
  running=$((running + 1))
done
wait

failed=0
printf '%-14s %14s %9s  %s\n' target executions findings result
for target in "${targets[@]}"; do
  log="$build/logs/$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  found=$(find "$build/findings/$target" -type f | wc -l)
  status=$(cat "$status_dir/$target")
  result=passed
  if [ "$status" != 0 ] || [ "$found" -gt 0 ]; then
    result="FAILED (exit $status; see $log)"
    failed=1
    grep -m1 -E "invariant broken|ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error" \
      "$log" || true
  fi
  printf '%-14s %14s %9s  %s\n' "$target" "${runs:-?}" "$found" "$result"
done
exit "$failed"
