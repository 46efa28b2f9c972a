#!/usr/bin/env bash
# Cross-builds the Windows program with MinGW-w64 and packs it:
# build/windows/quombel.exe, quombel.scr (the same program, as a screen
# saver) and build/windows/quombel-VERSION-windows-x64.zip with a readme of
# its own, the licence and the console font's licence. Installs what is missing.
#   scripts/windows.sh [--tests]   --tests builds the tests to run under Wine too
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
tests=OFF
if [ "${1:-}" = "--tests" ]; then tests=ON; fi
packages=("${windows_packages[@]}")
if [ "$tests" = ON ]; then packages+=("${windows_test_packages[@]}"); fi
"$root/scripts/install-packages.sh" "${packages[@]}"

build="$root/build/windows"
# -O2: at -O3 GCC 12 warns of overlapping copies inside the standard
# library's string concatenation, where there are none.
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DQUOMBEL_WERROR=ON -DQUOMBEL_TESTS="$tests" -DQUOMBEL_BENCH=OFF \
  >/dev/null
cmake --build "$build" -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" >/dev/null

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
# The program carries the console font, which is under the GPL, version 2.
cp /usr/share/doc/console-data/copyright "$stage/FONT-COPYRIGHT.txt"
cp /usr/share/common-licenses/GPL-2 "$stage/FONT-LICENSE-GPL-2.txt"
(cd "$build" && zip -qrX "$stage.zip" "$(basename "$stage")")
echo "$stage.zip"
