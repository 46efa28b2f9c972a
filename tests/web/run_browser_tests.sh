#!/usr/bin/env bash
# The web page's tests: the page's script in Node, and the page in headless
# Chromium (puppeteer-core from the committed lockfile, no browser download).
#
#     run_browser_tests.sh MEMORY_WAITS
#
# Skipped (status 77) where Chromium, Node or npm is missing, unless
# QUOMBEL_E2E_REQUIRED=1, which makes that a failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/tests/web"
source "$root/tests/harness/require.sh"
require_tools "the browser tests need" chromium node npm
"$root/scripts/web.sh" >/dev/null
"$here/install_driver.sh"
export QUOMBEL_SITE="$root/build/web"
export QUOMBEL_TEST_FILES="$root/build/web-cmake/tests"
QUOMBEL_MEMORY_WAITS=$(realpath "$1")
export QUOMBEL_MEMORY_WAITS
cd "$here"
exec node --test glue_test.mjs browser_test.mjs
