#pragma once
// Where the picture's window comes from, as the command line chose it: no
// SDL here, so that the program's entry can say it without seeing SDL.

namespace quombel {

enum class WindowKind { own, full_screen, foreign };

struct WindowPlacement {
  WindowKind kind = WindowKind::own;
  unsigned long foreign_id = 0;  // the X window of a foreign one; 0 for the root window
};

}  // namespace quombel
