#include "platform/desktop/window_system.h"

#include "platform/desktop/window/window.h"

namespace quombel {

namespace {

// The window system a session would get for a window of the program's own.
WindowSystem session_window_system(const SessionFacts& facts) {
  if (!facts.video_driver.empty()) {
    // A list that names X11 too is SDL's to try in its order.
    const bool wayland = names_video_driver(facts.video_driver, "wayland") &&
                         !names_video_driver(facts.video_driver, "x11");
    return wayland ? WindowSystem::wayland : WindowSystem::sdl;
  }
  return facts.wayland_display ? WindowSystem::wayland : WindowSystem::sdl;
}

}  // namespace

WindowSystem choose_window_system(const SessionFacts& facts) {
  return facts.saver ? WindowSystem::sdl : session_window_system(facts);
}

bool try_sdl_after_wayland(const SessionFacts& facts) {
  return facts.video_driver.empty() && facts.x_display;
}

bool saver_needs_x_display(const SessionFacts& facts) {
  return facts.saver && session_window_system(facts) == WindowSystem::wayland &&
         (!facts.video_driver.empty() || !facts.x_display);
}

}  // namespace quombel
