#!/usr/bin/env bash
# Builds the program with clang, warnings as errors, in the folder given: clang
# refuses some code that GCC lets through (a template used only through a
# pointer to it is never instantiated, and the link then fails).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
if ! command -v clang++-16 >/dev/null; then
  echo "the clang build needs clang++-16"
  [ "${QUOMBEL_E2E_REQUIRED:-0}" = 1 ] && exit 1  # CI: a missing tool is a failure
  exit 77
fi
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUOMBEL_WERROR=ON -DQUOMBEL_TESTS=OFF -DQUOMBEL_BENCH=OFF >/dev/null
cmake --build "$build" -j8 --target quombel
"$build/quombel" --version
