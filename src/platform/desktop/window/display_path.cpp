/*
 * Judges from names and two flags whether drawing goes through an SDL renderer, once before one is
 * made and once after; a user's choice passes both.
 */
#include "platform/desktop/window/display_path.h"

#include <array>

namespace quombel {

bool renderer_worth_trying(bool driver_named_by_user, bool gpu_device) {
  return driver_named_by_user || gpu_device;
}

bool keep_renderer(bool driver_named_by_user, std::string_view driver,
                   std::string_view gl_renderer) {
  if (driver_named_by_user) return true;
  if (driver == "software") return false;
  return !is_software_rasteriser(gl_renderer);
}

bool is_software_rasteriser(std::string_view gl_renderer) {
  constexpr std::array<std::string_view, 4> kSoftware = {"llvmpipe", "softpipe", "swrast",
                                                         "Software Rasterizer"};
  for (const std::string_view name : kSoftware) {
    // Matched anywhere in the name and by exact case; an empty name matches none.
    if (gl_renderer.find(name) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace quombel
