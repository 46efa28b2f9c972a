# The program for the web page: the demonstration on the browser's backend,
# made able to sleep by binaryen's asyncify (the page's script saves and
# restores its stack at each sleep), then the site's files beside it.
find_program(QUOMBEL_WASM_OPT wasm-opt REQUIRED)
quombel_module(quombel_browser platform/web/browser PUBLIC quombel_seam
               PRIVATE quombel_web quombel_frame quombel_font)
add_executable(quombel_page src/platform/web/browser/main.cpp)
target_link_libraries(quombel_page PRIVATE quombel_browser quombel_web quombel_demo quombel_stop)
target_link_options(quombel_page PRIVATE -Wl,-z,stack-size=1048576)

set(QUOMBEL_SITE ${CMAKE_CURRENT_BINARY_DIR}/site)
add_custom_command(
  OUTPUT ${QUOMBEL_SITE}/quombel.wasm
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUOMBEL_SITE}
  COMMAND ${QUOMBEL_WASM_OPT} -O3 --asyncify --pass-arg=asyncify-imports@quombel.sleep
          --strip-debug --strip-producers $<TARGET_FILE:quombel_page>
          -o ${QUOMBEL_SITE}/quombel.wasm
  DEPENDS quombel_page
  COMMENT "Making the program able to sleep in the page")
add_custom_target(quombel_site ALL DEPENDS ${QUOMBEL_SITE}/quombel.wasm)

# For the browser tests: the backend's key presses as text.
add_executable(quombel_key_echo tests/web/key_echo.cpp)
target_link_libraries(quombel_key_echo PRIVATE quombel_browser)
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/tests/key_echo.wasm
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/tests
  COMMAND ${QUOMBEL_WASM_OPT} -O2 --asyncify --pass-arg=asyncify-imports@quombel.sleep
          $<TARGET_FILE:quombel_key_echo> -o ${CMAKE_CURRENT_BINARY_DIR}/tests/key_echo.wasm
  DEPENDS quombel_key_echo)
add_custom_target(quombel_key_echo_page ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/tests/key_echo.wasm)
