# The Windows API as the win32 code calls it: its wide-character functions,
# the lean headers, and no min and max macros over the standard library's.
function(quombel_win32_definitions)
  foreach(target IN LISTS ARGN)
    target_compile_definitions(${target} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
  endforeach()
endfunction()
