#!/usr/bin/env bash
# The Debian packages each job needs, and their installing.
#
#   scripts/packages.sh JOB...          installs what the jobs need and is missing
#   scripts/packages.sh --list JOB...   prints those packages, one a line
#
# JOB is one of the groups below. Safe to run again: with everything installed
# it changes nothing. Under CTest (QUOMBEL_NO_INSTALL=1, which the tests run
# with) it installs nothing and fails naming what is missing: scripts/test.sh
# installs it all before the tests run.
set -euo pipefail

packages_of() {
  case "$1" in
    # The program, built and run.
    build) echo g++ cmake make pkg-config libsdl2-dev libx11-dev libwayland-dev \
      wayland-protocols libxkbcommon-dev libdecor-0-dev zlib1g-dev libncurses-dev libgif-dev \
      console-data ;;
    # What the tests add (libx11-6 and libxfixes3 for the end-to-end tests' own
    # X calls; sway, grim and wtype for those on native Wayland; weston, which
    # draws no window frames, with libdecor's plugin that draws them).
    test) echo googletest libgtest-dev libbenchmark-dev xvfb xdotool imagemagick python3 \
      lintian mandoc appstream desktop-file-utils openbox x11-utils xscreensaver procps passwd \
      util-linux libx11-6 libxfixes3 faketime libfaketime clang-16 sway grim wtype weston \
      libdecor-0-plugin-1-cairo ;;
    # The .deb (scripts/deb.sh).
    deb) echo dpkg-dev fakeroot file ;;
    # The fuzz targets (scripts/fuzz.sh): clang with libFuzzer and its runtime,
    # and llvm's symbolizer for readable stack traces in the findings.
    fuzz) echo clang-16 libclang-rt-16-dev llvm-16 python3 ;;
    # The web page (scripts/web.sh): clang for WebAssembly with the WASI C and
    # C++ libraries and LLVM's archiver, binaryen's wasm-opt, the console font
    # shipped beside the page.
    web) echo cmake make clang-16 lld-16 llvm-16 wasi-libc libc++-16-dev-wasm32 \
      libc++abi-16-dev-wasm32 libclang-rt-16-dev-wasm32 binaryen console-data python3 ;;
    # Its tests: Chromium, driven from Node (npm only where Node came without it).
    web-test) echo chromium nodejs "$(command -v npm >/dev/null || echo npm)" ;;
    # The Windows program (scripts/windows.sh), and what its tests under Wine
    # add: GoogleTest's sources built with the cross compiler, zlib for the
    # font files' tests, Wine on a private X server with a window manager
    # (and Xephyr for two monitors).
    windows) echo g++-mingw-w64-x86-64-posix cmake make console-data zip ;;
    windows-test) echo googletest libz-mingw-w64-dev wine64 xvfb openbox xdotool imagemagick \
      xserver-xephyr python3 ;;
    # The README's pictures (scripts/pictures.sh), beside the program's own.
    pictures) echo xvfb xdotool imagemagick python3 libfaketime ;;
    *) echo "scripts/packages.sh: no job '$1' (build test deb fuzz web web-test windows" \
      "windows-test pictures)" >&2; return 2 ;;
  esac
}

list=0
if [ "${1:-}" = "--list" ]; then list=1; shift; fi
[ $# -gt 0 ] || { echo "usage: scripts/packages.sh [--list] JOB..." >&2; exit 2; }
wanted=()
for job in "$@"; do
  names=$(packages_of "$job")
  read -r -a group <<<"$names"
  wanted+=("${group[@]}")
done
if [ "$list" = 1 ]; then
  printf '%s\n' "${wanted[@]}" | awk '!seen[$0]++'
  exit 0
fi

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    [[ " ${missing[*]} " == *" $package "* ]] || missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "${QUOMBEL_NO_INSTALL:-0}" = 1 ]; then
  echo "Missing, and not installed under a test: ${missing[*]} (scripts/test.sh installs them)" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "${missing[@]}"
