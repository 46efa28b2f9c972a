#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it in this terminal.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
"$root/scripts/install-packages.sh" "${build_packages[@]}"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DQUOMBEL_TESTS=OFF \
  -DQUOMBEL_BENCH=OFF >/dev/null
cmake --build "$root/build/release" -j"$(nproc)" --target quombel
exec "$root/build/release/quombel"
