#!/usr/bin/env bash
# The Windows build's own tests (the core's and the backend's), each run
# under wine64 by CTest in the Windows build folder, with no X server; the
# prefix's server is kept running meanwhile and ended afterwards.
#   unit_tests.sh WINDOWS_BUILD_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
unset DISPLAY WAYLAND_DISPLAY
export WINEPREFIX=${WINEPREFIX:?the tests run in a prefix of their own}
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
"$here/make_prefix.sh"
"$wineserver" -p || true
# Wine's own services start with the first program and keep its output open:
# let them start with a program whose output goes nowhere, so that CTest
# sees each test's output end with the test.
"$here/wine.sh" cmd /c exit >/dev/null 2>&1 </dev/null || true
status=0
ctest --test-dir "$build" --output-on-failure --no-tests=error -j4 || status=$?
"$wineserver" -k || true
"$wineserver" -w || true
exit "$status"
