#!/usr/bin/env bash
# Runs a Windows program under wine64 in a private prefix: WINEPREFIX if set,
# else build/windows/wine beside this build. Made on first use, without the
# Mono and Gecko installs, which nothing here needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build/windows/wine}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEDEBUG=${WINEDEBUG:--all}
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
exec "$wine" "$@"
