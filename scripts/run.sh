#!/usr/bin/env bash
# Installs what is missing, builds the program (build/release, the preset
# "release") and starts it in this terminal.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/packages.sh" build
cmake -S "$root" --preset release >/dev/null
cmake --build "$root/build/release" -j"$(nproc)" --target quombel
exec "$root/build/release/quombel"
