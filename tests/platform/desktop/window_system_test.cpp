#include "platform/desktop/window_system.h"

#include <gtest/gtest.h>

namespace quombel {
namespace {

TEST(WindowSystem, WaylandSessionsGetTheOwnWindowAndTheRestSdl) {
  struct Case {
    SessionFacts facts;
    WindowSystem system;
    bool then_sdl;  // SDL tried when the Wayland window cannot be opened
    bool refused;   // a saver's window, refused before SDL starts
  };
  const WindowSystem wayland = WindowSystem::wayland;
  const WindowSystem sdl = WindowSystem::sdl;
  const Case cases[] = {
      {{"", true, false, false}, wayland, false, false},
      {{"", true, true, false}, wayland, true, false},  // under XWayland: X11 is the way out
      {{"", false, true, false}, sdl, true, false},
      {{"", false, false, false}, sdl, false, false},
      {{"wayland", false, false, false}, wayland, false, false},  // libwayland's default display
      {{"Wayland", true, true, false}, wayland, false, false},    // named: no other try
      {{"x11", true, true, false}, sdl, false, false},
      {{"x11,wayland", true, true, false}, sdl, false, false},  // SDL's to try in its order
      {{"offscreen", true, false, false}, sdl, false, false},
      // A saver's window is an X window: through XWayland, or refused on Wayland alone.
      {{"", true, true, true}, sdl, true, false},
      {{"", true, false, true}, sdl, false, true},
      {{"wayland", true, true, true}, sdl, false, true},
      {{"x11", true, true, true}, sdl, false, false},
      {{"", false, true, true}, sdl, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(choose_window_system(c.facts), c.system)
        << "driver '" << c.facts.video_driver << "', wayland " << c.facts.wayland_display << ", x "
        << c.facts.x_display << ", saver " << c.facts.saver;
    EXPECT_EQ(saver_needs_x_display(c.facts), c.refused)
        << "driver '" << c.facts.video_driver << "', x " << c.facts.x_display;
    EXPECT_EQ(try_sdl_after_wayland(c.facts), c.then_sdl)
        << "driver '" << c.facts.video_driver << "', x " << c.facts.x_display;
  }
}

}  // namespace
}  // namespace quombel
