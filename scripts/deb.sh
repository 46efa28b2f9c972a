#!/usr/bin/env bash
# Installs what is missing, builds the program as Debian builds its packages
# (its hardening flags, no tests) and makes the .deb with CPack, in
# build/deb (the preset "deb") or the folder --build names. Prints the
# package's path last.
#
#   scripts/deb.sh [--build DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/deb"
if [ "${1:-}" = "--build" ]; then build=$(realpath -m "$2"); fi
"$root/scripts/packages.sh" build deb

eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
cmake -S "$root" --preset deb -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/*.deb
