#!/usr/bin/env bash
# Builds the Windows program and its tests (scripts/windows.sh --tests) for
# the tests that run them under Wine; skipped (77) where the cross compiler
# is missing, unless QUOMBEL_E2E_REQUIRED=1.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  echo "the Windows build needs g++-mingw-w64-x86-64-posix"
  [ "${QUOMBEL_E2E_REQUIRED:-}" = 1 ] && exit 1
  exit 77
fi
"$root/scripts/windows.sh" --tests
