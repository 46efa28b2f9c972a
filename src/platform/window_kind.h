#pragma once
// Where the picture's window comes from, in one vocabulary for every
// backend: the demonstration decides it from the command line (or Windows'
// screen-saver command), and a backend makes or adopts the window so placed.

#include <cstdint>

namespace quombel {

enum class WindowKind {
  own,          // a window of the program's own on the desktop
  full_screen,  // the same over its screen's whole area
  saver,        // a screen saver's: on X the saver's window (the root window when the
                // host is 0), on Windows the program's own over every monitor
  preview,      // another program's window drawn into: on X the one --window-id names,
                // on Windows the settings dialog's preview
};

struct WindowPlacement {
  WindowKind kind = WindowKind::own;
  // The native window drawn into, for a saver's or a preview: an X window
  // id, or a Windows HWND as an integer; 0 otherwise.
  std::uintptr_t host = 0;
};

// A screen saver's run, in its window or its preview: no one is at the
// keyboard, whose keys are the saver's, and the terminal is the user's own.
inline bool is_screen_saver(const WindowPlacement& placement) {
  return placement.kind == WindowKind::saver || placement.kind == WindowKind::preview;
}

}  // namespace quombel
