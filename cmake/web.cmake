# The program for the web page: the demonstration on the browser's backend,
# made able to sleep by binaryen's asyncify (the page's script saves and
# restores its stack at each sleep), then the site's files beside it.
find_program(QUOMBEL_WASM_OPT wasm-opt REQUIRED)
quombel_module(quombel_browser platform/web/browser PUBLIC quombel_seam quombel_frame
               PRIVATE quombel_runtime quombel_web quombel_font)
add_executable(quombel_page src/app/web/main.cpp)
target_link_libraries(quombel_page PRIVATE quombel_page_start quombel_browser quombel_web quombel_demo
                      quombel_stop)
target_link_options(quombel_page PRIVATE -Wl,-z,stack-size=1048576)

# A program made able to sleep: target's .wasm through asyncify into out.
function(quombel_sleeping_program target out)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/site
            ${CMAKE_CURRENT_BINARY_DIR}/tests
    COMMAND ${QUOMBEL_WASM_OPT} --asyncify --pass-arg=asyncify-imports@quombel.sleep -O3
            --strip-debug --strip-producers $<TARGET_FILE:${target}> -o ${out}
    DEPENDS ${target}
    COMMENT "Making ${target} able to sleep in the page")
  add_custom_target(${target}_asleep ALL DEPENDS ${out})
endfunction()
quombel_sleeping_program(quombel_page ${CMAKE_CURRENT_BINARY_DIR}/site/quombel.wasm)

# For the browser tests: the backend's key presses as text.
add_executable(quombel_key_echo tests/web/key_echo.cpp)
target_link_libraries(quombel_key_echo PRIVATE quombel_browser)
quombel_sleeping_program(quombel_key_echo ${CMAKE_CURRENT_BINARY_DIR}/tests/key_echo.wasm)

# For bench/run: the page's own figures (bench/web/).
add_executable(quombel_web_bench bench/web/web_bench.cpp)
target_link_libraries(quombel_web_bench PRIVATE quombel_browser quombel_demo quombel_screen
                      quombel_stop)
quombel_sleeping_program(quombel_web_bench ${CMAKE_CURRENT_BINARY_DIR}/tests/web_bench.wasm)
