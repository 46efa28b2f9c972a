#!/usr/bin/env bash
# The web page's tests: the page's script in Node, and the page in headless
# Chromium (puppeteer-core from the committed lockfile, no browser download).
# The page is built into WEB_BUILD (scripts/web.sh --build), and the driver
# installed into its driver/ folder.
#
#     run_browser_tests.sh WEB_BUILD MEMORY_WAITS GIF_PICTURE
#
# Skipped (status 77) where Chromium, Node or npm is missing, unless
# QUOMBEL_E2E_REQUIRED=1, which makes that a failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/tests/web"
source "$root/tests/harness/require.sh"
require_tools "the browser tests need" chromium node npm
build=$(realpath -m "$1")
"$root/scripts/web.sh" --build "$build" >/dev/null
"$here/install_driver.sh" "$build/driver"
export QUOMBEL_WEB_DRIVER="$build/driver"
export QUOMBEL_SITE="$build/site"
export QUOMBEL_TEST_FILES="$build/tests"
QUOMBEL_MEMORY_WAITS=$(realpath "$2")
export QUOMBEL_MEMORY_WAITS
QUOMBEL_GIF_PICTURE=$(realpath "$3")
export QUOMBEL_GIF_PICTURE
cd "$here"
exec node --test glue_test.mjs browser_test.mjs page_test.mjs reading_test.mjs install_test.mjs \
  gif_test.mjs
