#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests with warnings as
# errors, and runs every test. Pass --sanitize for the address and
# undefined-behaviour build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
# npm comes with some builds of Node; Debian's is a package of its own.
npm=()
command -v npm >/dev/null || npm=(npm)
"$root/scripts/install-packages.sh" "${build_packages[@]}" "${test_packages[@]}" \
  "${package_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}" "${npm[@]}" \
  "${windows_packages[@]}" "${windows_test_packages[@]}"

build="$root/build/test"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOMBEL_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build="$root/build/sanitize"
  options=(-DCMAKE_BUILD_TYPE=Debug -DQUOMBEL_WERROR=ON -DQUOMBEL_SANITIZE=ON -DQUOMBEL_BENCH=OFF)
  export ASAN_OPTIONS=abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # The real program checks for leaks as it ends too; only the system's own are let through.
  export LSAN_OPTIONS=suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0
fi
cmake -S "$root" -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
