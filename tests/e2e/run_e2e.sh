#!/usr/bin/env bash
# Runs the real program end to end in a private X server: once typed into its
# window, once with the answers on standard input as a pipe.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/end_to_end.py" "$@"
