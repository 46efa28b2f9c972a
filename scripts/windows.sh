#!/usr/bin/env bash
# Cross-builds the Windows program with MinGW-w64 and packs it, in
# build/windows (the preset "windows") or the folder --build names:
# quombel.exe, quombel.scr (the same program, as a screen saver) and
# quombel-VERSION-windows-x64.zip with a readme of its own, the licence, and
# the console font the programs carry with its copyright and the GPL-2's
# text. Installs what is missing.
#   scripts/windows.sh [--build DIR] [--tests]   --tests builds the tests to run under Wine too
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/windows"
tests=OFF
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$(realpath -m "$2"); shift 2 ;;
    --tests) tests=ON; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
jobs=(windows)
if [ "$tests" = ON ]; then jobs+=(windows-test); fi
"$root/scripts/packages.sh" "${jobs[@]}"

# The preset builds with -O2: at -O3 GCC 12 warns of overlapping copies
# inside the standard library's string concatenation, where there are none.
cmake -S "$root" --preset windows -B "$build" -DQUOMBEL_TESTS="$tests" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

version=$(sed -n 's/^project(quombel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
stage="$build/quombel-$version-windows-x64"
rm -rf "$stage" "$stage.zip"
mkdir -p "$stage"
cp "$build/quombel.exe" "$build/quombel.scr" "$stage/"
# The Windows user's readme, with the line ends Notepad and the rest of Windows expect.
sed 's/$/\r/' "$root/docs/windows-readme.txt" >"$stage/README.txt"
licence="$root/LICENSE"
[ -f "$licence" ] || licence="$root/data/copyright"
cp "$licence" "$stage/LICENSE.txt"
# The program carries the console font, which is under the GPL, version 2:
# the font itself as it carries it, its copyright pointing at the licence's
# text beside it, and that text.
cp "$build/src/font.psf" "$stage/default8x16.psf"
sed 's|/usr/share/common-licenses/GPL-2|GPL-2.txt, beside this file,|' \
  /usr/share/doc/console-data/copyright >"$stage/FONT-COPYRIGHT.txt"
cp /usr/share/common-licenses/GPL-2 "$stage/GPL-2.txt"
(cd "$build" && zip -qrX "$stage.zip" "$(basename "$stage")")
echo "$stage.zip"
