#pragma once
// Which window shows the picture on the desktop: the program's own Wayland
// window in a Wayland session, SDL's (on X11) elsewhere.

#include <string_view>

namespace quombel {

enum class WindowSystem { sdl, wayland };

// What the choice is made from: the environment's SDL_VIDEODRIVER (empty
// when unset), whether WAYLAND_DISPLAY and DISPLAY are set, and whether the
// window is a screen saver's.
struct SessionFacts {
  std::string_view video_driver;
  bool wayland_display = false;
  bool x_display = false;
  bool saver = false;
};

// The own Wayland window where the user names the wayland driver (and not
// x11 as well), or names
// none and WAYLAND_DISPLAY is set, with or without DISPLAY: under XWayland
// the compositor is the session's display and XWayland a way to it, through
// which a window is scaled by the compositor rather than drawn at the
// output's scale. SDL where another driver is named, where only DISPLAY is
// set, and for a screen saver, whose window is an X window (SDL refuses
// it on Wayland).
WindowSystem choose_window_system(const SessionFacts& facts);

// Whether SDL is tried when the own Wayland window cannot be opened: where
// the user named no driver and DISPLAY names an X display to try.
bool try_sdl_after_wayland(const SessionFacts& facts);

// Whether a screen saver's window is refused before SDL starts: where SDL
// would draw on Wayland (the wayland driver named alone, or none named and
// WAYLAND_DISPLAY set without DISPLAY), which cannot reach an X window.
bool saver_needs_x_display(const SessionFacts& facts);

}  // namespace quombel
