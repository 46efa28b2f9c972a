#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests with warnings as
# errors (build/test, the preset "test"), and runs every test. Pass
# --sanitize for the address and undefined-behaviour build (build/sanitize).
# The tests install nothing and write only into their build tree: the other
# builds they check (the clang, web, Windows and package ones) are made
# inside it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/packages.sh" build test deb web web-test windows windows-test

preset=test
if [ "${1:-}" = "--sanitize" ]; then
  preset=sanitize
  export ASAN_OPTIONS=abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # The real program checks for leaks as it ends too; only the system's own are let through.
  export LSAN_OPTIONS=suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0
fi
build="$root/build/$preset"
cmake -S "$root" --preset "$preset" >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
