#!/usr/bin/env bash
# Builds the Windows program and its tests (scripts/windows.sh --tests) for
# the tests that run them under Wine; skipped (77) where the cross compiler
# is missing, unless QUOMBEL_E2E_REQUIRED=1.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/harness/require.sh"
command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
  skip_or_fail "the Windows build needs g++-mingw-w64-x86-64-posix"
"$root/scripts/windows.sh" --tests
