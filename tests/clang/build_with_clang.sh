#!/usr/bin/env bash
# Builds the program with clang, warnings as errors (the preset "clang"), in
# the folder given: clang refuses some code that GCC lets through (a template
# used only through a pointer to it is never instantiated, and the link then
# fails).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
source "$root/tests/harness/require.sh"
require_tools "the clang build needs" clang++-16
cmake -S "$root" --preset clang -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target quombel
"$build/quombel" --version
