# The desktop's own Wayland window (src/platform/wayland): libwayland-client
# and xkbcommon, and the glue of the protocols it speaks besides the core
# (xdg-shell, xdg-decoration, viewporter, fractional-scale), which
# wayland-scanner makes at build time from wayland-protocols' XML, in C
# (enabled at the top).
pkg_check_modules(XKBCOMMON REQUIRED IMPORTED_TARGET xkbcommon)
# The window's frame where the compositor draws none (platform/wayland/wayland_decor.h).
pkg_check_modules(LIBDECOR REQUIRED IMPORTED_TARGET libdecor-0)
pkg_check_modules(WAYLAND_PROTOCOLS REQUIRED wayland-protocols)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_get_variable(WAYLAND_SCANNER_PATH wayland-scanner wayland_scanner)
find_program(WAYLAND_SCANNER NAMES wayland-scanner HINTS ${WAYLAND_SCANNER_PATH} REQUIRED)

set(quombel_protocol_glue ${CMAKE_CURRENT_BINARY_DIR}/wayland_protocols)
file(MAKE_DIRECTORY ${quombel_protocol_glue})
set(quombel_protocol_sources)
foreach(xml stable/xdg-shell/xdg-shell.xml
            unstable/xdg-decoration/xdg-decoration-unstable-v1.xml
            stable/viewporter/viewporter.xml
            staging/fractional-scale/fractional-scale-v1.xml)
  get_filename_component(protocol ${xml} NAME_WE)
  set(header ${quombel_protocol_glue}/${protocol}-client.h)
  set(code ${quombel_protocol_glue}/${protocol}.c)
  add_custom_command(OUTPUT ${header} ${code}
                     COMMAND ${WAYLAND_SCANNER} client-header ${WAYLAND_PROTOCOLS_DIR}/${xml}
                             ${header}
                     COMMAND ${WAYLAND_SCANNER} private-code ${WAYLAND_PROTOCOLS_DIR}/${xml}
                             ${code}
                     DEPENDS ${WAYLAND_PROTOCOLS_DIR}/${xml} VERBATIM)
  list(APPEND quombel_protocol_sources ${header} ${code})
endforeach()
add_library(quombel_wayland_protocols STATIC ${quombel_protocol_sources})
target_include_directories(quombel_wayland_protocols PUBLIC ${quombel_protocol_glue})
target_link_libraries(quombel_wayland_protocols PUBLIC PkgConfig::WAYLAND_CLIENT)

quombel_module(quombel_wayland platform/wayland PUBLIC quombel_seam quombel_frame quombel_keys
               quombel_recording PRIVATE quombel_wayland_protocols quombel_terminal
               quombel_process PkgConfig::WAYLAND_CLIENT PkgConfig::XKBCOMMON
               PkgConfig::LIBDECOR)
# xkb_keys.h names keysyms in its interface.
target_link_libraries(quombel_wayland PUBLIC PkgConfig::XKBCOMMON)
