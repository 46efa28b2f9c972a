#!/usr/bin/env bash
# Runs the real program end to end in a private X server: once typed into its
# window, once with the answers on standard input as a pipe.
#
# Where a tool it needs is missing, the test is skipped (status 77, which
# CTest reports as skipped) unless QUOMBEL_E2E_REQUIRED=1, as CI sets it: there
# a missing tool fails the test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../harness/require.sh"
require_tools "end-to-end test needs" Xvfb xdotool import python3
exec python3 "$here/end_to_end.py" "$@"
