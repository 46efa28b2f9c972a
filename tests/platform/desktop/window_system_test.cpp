#include "platform/desktop/window_system.h"

#include <gtest/gtest.h>

namespace quombel {
namespace {

TEST(WindowSystem, WaylandSessionsGetTheOwnWindowAndTheRestSdl) {
  struct Case {
    SessionFacts facts;
    WindowSystem system;
    bool then_sdl;  // SDL tried when the Wayland window cannot be opened
  };
  const WindowSystem wayland = WindowSystem::wayland;
  const WindowSystem sdl = WindowSystem::sdl;
  const Case cases[] = {
      {{"", true, false, false}, wayland, false},
      {{"", true, true, false}, wayland, true},  // under XWayland: X11 is the way out
      {{"", false, true, false}, sdl, true},
      {{"", false, false, false}, sdl, false},
      {{"wayland", false, false, false}, wayland, false},  // libwayland's default display
      {{"Wayland", true, true, false}, wayland, false},    // named: no other try
      {{"x11", true, true, false}, sdl, false},
      {{"x11,wayland", true, true, false}, sdl, false},  // SDL's to try in its order
      {{"offscreen", true, false, false}, sdl, false},
      {{"", true, true, true}, sdl, true},           // a saver's window is an X window
      {{"wayland", true, false, true}, sdl, false},  // which SDL refuses on Wayland
  };
  for (const Case& c : cases) {
    EXPECT_EQ(choose_window_system(c.facts), c.system)
        << "driver '" << c.facts.video_driver << "', wayland " << c.facts.wayland_display << ", x "
        << c.facts.x_display << ", saver " << c.facts.saver;
    EXPECT_EQ(try_sdl_after_wayland(c.facts), c.then_sdl)
        << "driver '" << c.facts.video_driver << "', x " << c.facts.x_display;
  }
}

}  // namespace
}  // namespace quombel
