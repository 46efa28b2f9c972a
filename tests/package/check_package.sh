#!/usr/bin/env bash
# Builds the Debian package with scripts/deb.sh, in the folder given, and
# checks it: lintian finds neither errors nor warnings, the manual page, the
# desktop entry and the AppStream metadata validate, xscreensaver's settings
# panel is there and well-formed, and the program unpacked from the package
# runs: its --version, and the piped end-to-end runs.
#   check_package.sh BUILD_FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
source "$root/tests/harness/require.sh"
require_tools "package test needs" lintian mandoc appstreamcli desktop-file-validate dpkg-deb \
  cpack Xvfb

deb=$("$root/scripts/deb.sh" --build "$build" 2>/dev/null | tail -n 1)
echo "package: $deb"
lintian --fail-on error,warning "$deb"
mandoc -T lint -W warning "$root/data/quombel.6"
appstreamcli validate --no-net --pedantic "$root/data/org.quombel.quombel.metainfo.xml"
desktop-file-validate "$root/data/org.quombel.quombel.desktop"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
program="$unpacked/usr/games/quombel"
version=$("$program" --version)
expected="quombel $(dpkg-deb -f "$deb" Version)"
if [ "$version" != "$expected" ]; then
  echo "FAIL the unpacked program says '$version', not '$expected'"
  exit 1
fi
echo "ok   the unpacked program says '$version'"
for file in usr/share/man/man6/quombel.6.gz usr/share/applications/org.quombel.quombel.desktop \
  usr/share/metainfo/org.quombel.quombel.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/quombel.svg usr/share/doc/quombel/README.md \
  usr/share/doc/quombel/copyright usr/share/doc/quombel/docs/screen-saver.md \
  usr/share/xscreensaver/config/quombel.xml; do
  [ -s "$unpacked/$file" ] || { echo "FAIL the package lacks $file"; exit 1; }
done
# The installed README shows its pictures from beside it.
doc="$unpacked/usr/share/doc/quombel"
pictures=$(grep -o '!\[[^]]*\]([^)]*)' "$doc/README.md" | sed 's/.*(\(.*\))/\1/')
[ -n "$pictures" ] || { echo "FAIL the installed README shows no pictures"; exit 1; }
for picture in $pictures; do
  [ -s "$doc/$picture" ] || { echo "FAIL the package lacks the README's picture $picture"; exit 1; }
done
echo "ok   the installed README's pictures are beside it: $(echo $pictures)"
settings="$unpacked/usr/share/xscreensaver/config/quombel.xml"
python3 -c 'import sys, xml.etree.ElementTree as tree; tree.parse(sys.argv[1])' "$settings" ||
  { echo "FAIL the settings panel is not well-formed XML"; exit 1; }
echo "ok   the settings panel is well-formed XML"
python3 "$root/tests/e2e/end_to_end.py" "$program" --piped-only
