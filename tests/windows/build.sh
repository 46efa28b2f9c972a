#!/usr/bin/env bash
# Builds the Windows program and its tests (scripts/windows.sh --tests) in
# the folder given, for the tests that run them under Wine; skipped (77)
# where the cross compiler is missing, unless QUOMBEL_E2E_REQUIRED=1.
#   build.sh WINDOWS_BUILD_FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/harness/require.sh"
command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
  skip_or_fail "the Windows build needs g++-mingw-w64-x86-64-posix"
zip=$("$root/scripts/windows.sh" --build "$1" --tests | tail -n 1)
# The zip holds what its readme says it holds, and the readme has Windows'
# line ends, every line of it.
python3 - "$zip" <<'CHECK'
import os, sys, zipfile
path = sys.argv[1]
top = os.path.basename(path)[: -len(".zip")]
expected = {"quombel.exe", "quombel.scr", "README.txt", "LICENSE.txt", "GPL-2.txt",
            "default8x16.psf", "FONT-COPYRIGHT.txt"}
with zipfile.ZipFile(path) as archive:
    names = {name for name in archive.namelist() if not name.endswith("/")}
    held = {name[len(top) + 1:] for name in names if name.startswith(top + "/")}
    if held != expected or len(names) != len(expected):
        sys.exit(f"FAIL the zip holds {sorted(names)}, not {sorted(expected)} under {top}/")
    readme = archive.read(top + "/README.txt")
    font = archive.read(top + "/default8x16.psf")
    font_copyright = archive.read(top + "/FONT-COPYRIGHT.txt")
    gpl = archive.read(top + "/GPL-2.txt")
# The font as the program carries it (PSF, version 1 or 2), its copyright
# pointing at the licence's text in the zip, and that text whole.
if not (font.startswith(b"\x36\x04") or font.startswith(b"\x72\xb5\x4a\x86")):
    sys.exit("FAIL the zip's default8x16.psf is no console font")
if b"GPL-2.txt" not in font_copyright or b"/usr/share" in font_copyright:
    sys.exit("FAIL the zip's FONT-COPYRIGHT.txt does not point at GPL-2.txt")
if b"GNU GENERAL PUBLIC LICENSE" not in gpl or b"END OF TERMS AND CONDITIONS" not in gpl:
    sys.exit("FAIL the zip's GPL-2.txt is not the licence's full text")
if b"as a whole is distributed under the" not in readme.replace(b"\r\n", b" "):
    sys.exit("FAIL the zip's README.txt does not say the programs are given under the GPL-2")
    for name in expected:
        if archive.getinfo(f"{top}/{name}").file_size == 0:
            sys.exit(f"FAIL the zip's {name} is empty")
lines = readme.split(b"\n")
if lines[-1] != b"" or any(not line.endswith(b"\r") for line in lines[:-1]):
    sys.exit("FAIL the zip's README.txt has a line without CR LF")
if b"\r\r" in readme:
    sys.exit("FAIL the zip's README.txt has a doubled CR")
for name in sorted(expected - {"README.txt"}):
    if name.encode() not in readme:
        sys.exit(f"FAIL the zip's README.txt does not name {name}")
print(f"ok   {os.path.basename(path)} holds {len(expected)} files; README.txt ends its lines with CR LF")
CHECK
# Each program carries its icon, version and manifest, and no debugging sections.
build=$(dirname "$zip")
for program in quombel.exe quombel.scr; do
  dump=$(x86_64-w64-mingw32-objdump -p -h "$build/$program")
  for type in "0x000003 ICON" "0x00000e GROUP_ICON" "0x000010 VERSION" "0x000018 MANIFEST"; do
    grep -q "^0[0-9a-f]*   Entry: ID: ${type% *}," <<<"$dump" ||
      { echo "FAIL $program has no ${type#* } resource"; exit 1; }
  done
  if grep -q " \.debug_" <<<"$dump"; then echo "FAIL $program carries debugging sections"; exit 1; fi
done
echo "ok   quombel.exe and quombel.scr carry an icon, a version and a manifest, and no symbols"
