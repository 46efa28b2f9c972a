# Builds for the browser with Debian's clang and WASI C library:
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake (scripts/web.sh).
set(CMAKE_SYSTEM_NAME WASI)  # Platform/WASI.cmake beside this file
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++-16)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# Archives of LLVM bitcode, for the optimisation at the link.
set(CMAKE_AR /usr/bin/llvm-ar-16 CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/llvm-ranlib-16 CACHE FILEPATH "")
# Vector instructions and bulk memory copies, which every current browser
# has; optimised across the libraries at the link (the loop's quiet pass is
# a third faster so); the target's headers only: without -nostdinc the build
# machine's /usr/include would stay on the path and its headers be found
# silently.
execute_process(COMMAND clang++-16 -print-resource-dir OUTPUT_VARIABLE QUOMBEL_CLANG_RESOURCES
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CMAKE_CXX_FLAGS_INIT
    "-nostdinc -nostdinc++ -isystem /usr/include/wasm32-wasi/c++/v1 -isystem ${QUOMBEL_CLANG_RESOURCES}/include -isystem /usr/include/wasm32-wasi -fno-exceptions -msimd128 -mbulk-memory -flto")
# The compiler's include options mean nothing to the link.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -Wno-unused-command-line-argument -flto")
set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
