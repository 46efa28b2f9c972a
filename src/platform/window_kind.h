#pragma once
// Where the picture's window comes from: the demonstration decides it from
// the command line, and a backend makes or adopts the window so placed.

namespace quombel {

enum class WindowKind {
  own,          // a window on the desktop, as the program has always shown
  full_screen,  // the desktop's whole screen
  foreign,      // a window another program made, a screen saver's, or the root window
};

struct WindowPlacement {
  WindowKind kind = WindowKind::own;
  unsigned long foreign_id = 0;  // the X window of a foreign one; 0 for the root window
};

}  // namespace quombel
