#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and the address and
# undefined-behaviour sanitizers, and runs each for a while, a few at a time.
# Any finding fails. CI runs every target for a minute; before a release, run
# them for longer:
#
#   scripts/fuzz.sh [--seconds N] [--jobs N] [--nice] [TARGET ...]
#
# TARGET is one of number_parse line_editor terminal_keys window_keys
# console_font drawing (all by default). Each keeps its corpus from run to run
# in build/fuzz/corpus/TARGET, seeded by fuzz/make_seeds.py; findings land in
# build/fuzz/findings/TARGET, the log in build/fuzz/logs/TARGET.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
"$root/scripts/install-packages.sh" "${build_packages[@]}" "${fuzz_packages[@]}"

all_targets=(number_parse line_editor terminal_keys window_keys console_font drawing)
seconds=60
jobs=3
nice_level=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --nice) nice_level=19; shift ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

build="$root/build/fuzz"
CXX=clang++-16 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOMBEL_FUZZ=ON \
  -DQUOMBEL_TESTS=OFF -DQUOMBEL_BENCH=OFF >/dev/null
cmake --build "$build" -j4 --target "${targets[@]/%/_fuzz}"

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

# At most $jobs at once; each target's exit status in its own file.
rm -rf "$build/status"
mkdir -p "$build/status"
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  (run_target "$target" && echo 0 >"$build/status/$target" || echo $? >"$build/status/$target") &
  running=$((running + 1))
done
wait

failed=0
printf '%-14s %14s %9s  %s\n' target executions findings result
for target in "${targets[@]}"; do
  log="$build/logs/$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  found=$(find "$build/findings/$target" -type f | wc -l)
  status=$(cat "$build/status/$target")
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
