# The browser's programs sleep in the page: binaryen's asyncify lets the
# page's script save and restore their stack at each sleep.
find_program(QUOMBEL_WASM_OPT wasm-opt REQUIRED)

# A program made able to sleep: target's .wasm through asyncify into out.
function(quombel_sleeping_program target out)
  get_filename_component(folder ${out} DIRECTORY)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${QUOMBEL_WASM_OPT} --asyncify --pass-arg=asyncify-imports@quombel.sleep -O3
            --strip-debug --strip-producers $<TARGET_FILE:${target}> -o ${out}
    DEPENDS ${target}
    COMMENT "Making ${target} able to sleep in the page")
  add_custom_target(${target}_asleep ALL DEPENDS ${out})
endfunction()
