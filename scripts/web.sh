#!/usr/bin/env bash
# Builds the web page into build/web/: index.html and the files it loads.
#
#     scripts/web.sh                 build the site
#     scripts/web.sh --serve [PORT]  build it and serve it on 127.0.0.1 (port 8000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
"$root/scripts/install-packages.sh" "${web_packages[@]}"

tree="$root/build/web-cmake"
site="$root/build/web"
cmake -S "$root" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/wasm32-wasi.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DQUOMBEL_WERROR=ON -DQUOMBEL_TESTS=OFF -DQUOMBEL_BENCH=OFF >/dev/null
cmake --build "$tree" -j8 >/dev/null
rm -rf "$site"
mkdir -p "$site"
cp "$root/web/index.html" "$root/web/page.js" "$root/web/quombel.js" "$tree/site/quombel.wasm" \
  "$site/"
# The system's console font, as Debian ships it (GPL, version 2; the page names it).
cp /usr/share/consolefonts/default8x16.psf.gz "$site/"
echo "$site"

if [ "${1:-}" = "--serve" ]; then
  port=${2:-8000}
  echo "Serving http://127.0.0.1:$port/"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi
