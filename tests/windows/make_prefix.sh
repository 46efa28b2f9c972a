#!/usr/bin/env bash
# Makes the private Wine prefix (WINEPREFIX) unless a whole one is there.
# A wineboot killed midway (a timeout on a busy machine) leaves a prefix
# with its drive_c but without kernel32.dll, in which every later test
# would fail, and booting it again does not fill it in: one that this
# script began and did not finish is made again from nothing. A prefix it
# did not make (one of the user's own) is used as it is and never removed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=${WINEPREFIX:?the prefix to make}
making="$prefix/.quombel-making"
if [ -e "$making" ]; then
  rm -rf "$prefix"
elif [ -d "$prefix/drive_c" ]; then
  exit 0
fi
mkdir -p "$prefix"
touch "$making"
"$here/wine.sh" wineboot --init >/dev/null 2>&1 </dev/null
rm "$making"
