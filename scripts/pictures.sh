#!/usr/bin/env bash
# Makes the README's pictures (docs/*.png, and docs/drawing.gif recorded with
# --record) again, from the real program running in a private X server; the
# same files byte for byte every time (see scripts/pictures.py).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/packages.sh" build pictures
cmake -S "$root" --preset release >/dev/null
cmake --build "$root/build/release" -j"$(nproc)" --target quombel >/dev/null
python3 "$root/scripts/pictures.py" "$root/build/release/quombel" "$root/docs"
# The web page's picture, where Chromium and Node are.
if command -v chromium >/dev/null && command -v node >/dev/null && command -v npm >/dev/null; then
  site=$("$root/scripts/web.sh" | tail -n 1)
  driver="$root/build/web/driver"
  "$root/tests/web/install_driver.sh" "$driver"
  QUOMBEL_WEB_DRIVER=$driver node "$root/tests/web/page_picture.mjs" "$site" "$root/docs/web.png"
fi
