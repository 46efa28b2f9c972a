# The Windows build: the demonstration on the win32 backend, as quombel.exe
# and the same program as a screen saver, quombel.scr; the core's tests and
# the backend's, run under Wine. Included from CMakeLists.txt when the
# toolchain (cmake/mingw-w64.cmake) targets Windows.

# The console font goes inside the program, unpacked, so that it needs no
# zlib and no font installed.
set(QUOMBEL_FONT_FILE /usr/share/consolefonts/default8x16.psf.gz
    CACHE FILEPATH "The 8 x 16 console font the Windows program carries")
find_program(GZIP_PROGRAM gzip REQUIRED)
set(font_source ${CMAKE_CURRENT_BINARY_DIR}/embedded_font_data.cpp)
add_custom_command(
  OUTPUT ${font_source}
  COMMAND ${GZIP_PROGRAM} -dc ${QUOMBEL_FONT_FILE} > ${CMAKE_CURRENT_BINARY_DIR}/font.psf
  COMMAND ${CMAKE_COMMAND} -DFONT=${CMAKE_CURRENT_BINARY_DIR}/font.psf -DOUT=${font_source}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/embed_font.cmake
  DEPENDS ${QUOMBEL_FONT_FILE} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/embed_font.cmake
  VERBATIM)

quombel_module(quombel_win32 platform/win32 PUBLIC quombel_seam quombel_frame quombel_keys
               PRIVATE quombel_runtime quombel_font user32 gdi32 advapi32)
target_sources(quombel_win32 PRIVATE ${font_source})
target_compile_definitions(quombel_win32 PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
# The screen saver's own: its command line, its answers in the registry and
# the dialog that sets them.
quombel_module(quombel_win32_saver platform/win32/saver PUBLIC quombel_seam
               PRIVATE user32 gdi32 advapi32)
target_compile_definitions(quombel_win32_saver PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN
                                                       NOMINMAX)

# quombel.exe is a console program, as the Linux one is a terminal's: its
# standard streams and Ctrl+C are the console's. quombel.scr is the same
# program of the windowing subsystem, so that a screen saver the system
# starts opens no console; it attaches to the console it was started from,
# if any, for its help and its messages.
add_executable(quombel src/app/windows/main.cpp)
target_link_libraries(quombel PRIVATE quombel_win32 quombel_win32_saver quombel_command_line
                      quombel_guard quombel_demo quombel_input quombel_stop)
target_compile_definitions(quombel PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_options(quombel PRIVATE -municode)
find_program(QUOMBEL_OBJCOPY ${QUOMBEL_MINGW_PREFIX}-objcopy REQUIRED)
add_custom_command(TARGET quombel POST_BUILD
                   COMMAND ${QUOMBEL_OBJCOPY} --subsystem windows $<TARGET_FILE:quombel>
                           ${CMAKE_CURRENT_BINARY_DIR}/quombel.scr)

if(QUOMBEL_TESTS)
  enable_testing()
  # Debian has no GoogleTest for MinGW: its sources, built here with the rest.
  set(QUOMBEL_GOOGLETEST_SOURCE /usr/src/googletest
      CACHE PATH "GoogleTest's sources (Debian's googletest package)")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  # Its own code is not held to the project's warnings.
  get_directory_property(project_options COMPILE_OPTIONS)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
  add_subdirectory(${QUOMBEL_GOOGLETEST_SOURCE} ${CMAKE_CURRENT_BINARY_DIR}/googletest
                   EXCLUDE_FROM_ALL)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${project_options}")
  include(GoogleTest)
  # Listed when CTest runs them, under Wine: the build itself runs no Windows program.
  set(QUOMBEL_TEST_DISCOVERY PRE_TEST)
  quombel_core_tests()
  quombel_tests(win32_tests platform/win32 quombel_win32 quombel_win32_saver quombel_demo)
  if(TARGET win32_tests)
    target_compile_definitions(win32_tests PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
  endif()
  quombel_tests(win32_saver_tests platform/win32/saver quombel_win32_saver)
  # The Windows side of the end-to-end tests: a window to preview into.
  add_executable(preview_host tests/windows/preview_host.cpp)
  target_compile_definitions(preview_host PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
  target_link_options(preview_host PRIVATE -municode)
endif()

# The window's frame figures for bench/run, run under Wine.
add_executable(windows_frame_bench EXCLUDE_FROM_ALL bench/windows/frame_bench.cpp)
target_link_libraries(windows_frame_bench PRIVATE quombel_win32 quombel_screen quombel_stop)
target_compile_definitions(windows_frame_bench PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN
                                                       NOMINMAX)
