# The Windows program's tests, run from the Linux build's CTest: the cross
# build (scripts/windows.sh --tests), then under wine64 in a private prefix
# the core's and the backend's unit tests, the picture against the in-memory
# backend's, and the screen saver's /s, /c and /p. One at a time, as they
# share the prefix; not in the sanitizers' build, which has no other program.
set(windows_build ${CMAKE_CURRENT_SOURCE_DIR}/build/windows)
set(windows_tests ${CMAKE_CURRENT_SOURCE_DIR}/tests/windows)
set(windows_environment WINEPREFIX=${CMAKE_CURRENT_BINARY_DIR}/wine)

add_test(NAME windows_build COMMAND ${windows_tests}/build.sh)
set_tests_properties(windows_build PROPERTIES FIXTURES_SETUP windows TIMEOUT 900
                     SKIP_RETURN_CODE 77)
add_test(NAME windows_unit COMMAND ${windows_tests}/unit_tests.sh ${windows_build})
add_test(NAME windows_picture
         COMMAND python3 ${windows_tests}/picture_check.py ${windows_build}/quombel.exe
                 $<TARGET_FILE:e2e_memory_picture>)
add_test(NAME windows_screen_saver
         COMMAND python3 ${windows_tests}/screen_saver.py ${windows_build})
set_tests_properties(windows_unit windows_picture windows_screen_saver PROPERTIES
                     FIXTURES_REQUIRED windows RESOURCE_LOCK wine TIMEOUT 300
                     SKIP_RETURN_CODE 77 ENVIRONMENT "${windows_environment}")
