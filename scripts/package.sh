#!/usr/bin/env bash
# Installs what is missing, builds the program as Debian builds its packages
# (its hardening flags, no tests) and makes the .deb with CPack. Prints the
# package's path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
"$root/scripts/install-packages.sh" "${build_packages[@]}" "${package_packages[@]}"

build="$root/build/package"
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUOMBEL_TESTS=OFF \
  -DQUOMBEL_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/*.deb
