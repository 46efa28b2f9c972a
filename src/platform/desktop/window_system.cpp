#include "platform/desktop/window_system.h"

#include "platform/desktop/window/window.h"

namespace quombel {

WindowSystem choose_window_system(const SessionFacts& facts) {
  if (facts.saver) return WindowSystem::sdl;
  if (!facts.video_driver.empty()) {
    // A list that names X11 too is SDL's to try in its order.
    const bool wayland = names_video_driver(facts.video_driver, "wayland") &&
                         !names_video_driver(facts.video_driver, "x11");
    return wayland ? WindowSystem::wayland : WindowSystem::sdl;
  }
  return facts.wayland_display ? WindowSystem::wayland : WindowSystem::sdl;
}

bool try_sdl_after_wayland(const SessionFacts& facts) {
  return facts.video_driver.empty() && facts.x_display;
}

}  // namespace quombel
