#!/usr/bin/env bash
# Makes the README's pictures (docs/*.png, and docs/drawing.gif recorded with
# --record) again, from the real program running in a private X server; the
# same files byte for byte every time (see scripts/pictures.py).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
"$root/scripts/install-packages.sh" "${build_packages[@]}" xvfb xdotool imagemagick python3 \
  libfaketime
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DQUOMBEL_TESTS=OFF \
  -DQUOMBEL_BENCH=OFF >/dev/null
cmake --build "$root/build/release" -j"$(nproc)" --target quombel >/dev/null
python3 "$root/scripts/pictures.py" "$root/build/release/quombel" "$root/docs"
# The web page's picture, where Chromium and Node are.
if command -v chromium >/dev/null && command -v node >/dev/null && command -v npm >/dev/null; then
  "$root/scripts/web.sh" >/dev/null
  "$root/tests/web/install_driver.sh"
  node "$root/tests/web/page_picture.mjs" "$root/build/web" "$root/docs/web.png"
fi
