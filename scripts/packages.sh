# The Debian packages the program needs to build and run, and those the tests add
# (libx11-6 and libxfixes3 for the end-to-end tests' own X calls; sway, grim and
# wtype for those on native Wayland).
build_packages=(g++ cmake make pkg-config libsdl2-dev libx11-dev libwayland-dev zlib1g-dev
  libncurses-dev libgif-dev console-data)
test_packages=(googletest libgtest-dev libbenchmark-dev xvfb xdotool imagemagick python3
  lintian mandoc appstream desktop-file-utils openbox x11-utils xscreensaver procps passwd
  util-linux libx11-6 libxfixes3 faketime libfaketime clang-16 sway grim wtype)
# What scripts/package.sh needs to make the .deb.
package_packages=(dpkg-dev fakeroot file)
# The fuzz targets (scripts/fuzz.sh): clang with libFuzzer and its runtime,
# and llvm's symbolizer for readable stack traces in the findings.
fuzz_packages=(clang-16 libclang-rt-16-dev llvm-16 python3)
# The web page (scripts/web.sh): clang for WebAssembly with the WASI C and C++
# libraries and LLVM's archiver, binaryen's wasm-opt, the console font shipped
# beside the page.
web_packages=(cmake make clang-16 lld-16 llvm-16 wasi-libc libc++-16-dev-wasm32
  libc++abi-16-dev-wasm32 libclang-rt-16-dev-wasm32 binaryen console-data python3)
# Its tests: Chromium, driven from Node (npm only where Node came without it).
web_test_packages=(chromium nodejs)
# The Windows program (scripts/windows.sh), and what its tests under Wine add:
# GoogleTest's sources built with the cross compiler, zlib for the font
# files' tests, Wine on a private X server with a window manager.
windows_packages=(g++-mingw-w64-x86-64-posix cmake make console-data zip)
windows_test_packages=(googletest libz-mingw-w64-dev wine64 xvfb openbox xdotool imagemagick
  python3)
