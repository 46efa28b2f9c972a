# Cross-builds for 64-bit Windows with Debian's MinGW-w64 GCC, posix thread
# model: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake (scripts/windows.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUOMBEL_MINGW_PREFIX x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${QUOMBEL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUOMBEL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QUOMBEL_MINGW_PREFIX}-windres)

# Libraries and headers of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUOMBEL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything linked in: the program needs no DLL beside it, only the system's.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs run through Wine (tests/windows/wine.sh keeps a private prefix).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine.sh)
