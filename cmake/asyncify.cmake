# The browser's programs sleep in the page: binaryen's asyncify lets the
# page's script save and restore their stack at each sleep.
find_program(QUOMBEL_WASM_OPT wasm-opt REQUIRED)

# Functions that never sleep, though asyncify cannot tell: each makes an
# indirect call, which asyncify takes for a way to the page's sleep, so that
# it and every function calling it, and their callers, would be made able to
# sleep (on the page, some 16 KB of its load gzipped, and slower where they
# run). Named as the linker names them (-no-demangle); wasm-opt warns of a
# name that matches nothing. These are in every program:
set(QUOMBEL_NEVER_SLEEPS
    # operator new calls its new handler, which the program never sets.
    _Znwm
    # The C library's streams write through their own functions, into
    # memory or to the system (vfprintf too, where a program formats), and
    # strtod reads its text through one (__shgetc).
    fwrite __fwritex
    # The C++ runtime's type information, for dynamic_cast.
    "_ZNK10__cxxabiv1*"
    # The seam's clocks and its look at the window's close (every
    # platform's now, the runtime's read_clock, outside_request,
    # close_requested), and what the runtime does after a sleep: taking in
    # the keys the page has seen. Each forwards through a pointer and runs
    # many times a pass; made able to sleep, they and the page's frame
    # (show_frame, which reads the clock as it shows the picture) ran at a
    # fraction of their speed.
    "*3nowEv" "*read_clock*" "*outside_request*" "*close_requested*" "*take_what_woke*"
    "*gather_input*" "*show_frame*")

# A program made able to sleep: target's .wasm through asyncify into out,
# optimised before and after. The functions named after NEVER_SLEEPS
# (patterns with *) are left as they are, as are QUOMBEL_NEVER_SLEEPS.
function(quombel_sleeping_program target out)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" NEVER_SLEEPS)
  set(never_sleeps ${QUOMBEL_NEVER_SLEEPS} ${arg_NEVER_SLEEPS})
  list(JOIN never_sleeps "," never_sleeps)
  # clang runs wasm-opt itself after a link with optimisation, which would
  # drop the functions' names the list needs: the link is said not to
  # optimise (LTO's level at the link is the linker's own, whatever is
  # given), and the first -O3 below is that run. The option with one dash:
  # clang takes --no-demangle for its own, and gives it to the linkers of
  # other systems only.
  target_link_options(${target} PRIVATE -O0 -Wl,-no-demangle)
  get_filename_component(folder ${out} DIRECTORY)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${QUOMBEL_WASM_OPT} -O3 --asyncify --pass-arg=asyncify-imports@quombel.sleep
            "--pass-arg=asyncify-removelist@${never_sleeps}" -O3 --strip-debug --strip-producers
            $<TARGET_FILE:${target}> -o ${out}
    DEPENDS ${target}
    COMMENT "Making ${target} able to sleep in the page")
  add_custom_target(${target}_asleep ALL DEPENDS ${out})
endfunction()
