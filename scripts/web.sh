#!/usr/bin/env bash
# Builds the web page: its site, index.html and the files it loads, in
# build/web/site (the preset "web"), or in site/ of the folder --build names.
#
#     scripts/web.sh [--build DIR]                build the site
#     scripts/web.sh [--build DIR] --serve [PORT] build it and serve it on 127.0.0.1 (port 8000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/web"
if [ "${1:-}" = "--build" ]; then build=$(realpath -m "$2"); shift 2; fi
"$root/scripts/packages.sh" web

cmake -S "$root" --preset web -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
site="$build/site"
echo "$site"

if [ "${1:-}" = "--serve" ]; then
  port=${2:-8000}
  echo "Serving http://127.0.0.1:$port/"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi
