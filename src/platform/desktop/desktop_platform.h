#pragma once
// The real platform: the terminal the program was started from, an SDL window
// for the picture and the keyboard, SDL audio for the bell, the system clock.
//
// The files of this folder, by concern:
// - desktop_platform: the Platform itself; its waits, the gathering of keys
//   and when the picture is shown.
// - window, window_scale, event_bridge: the SDL window and how the picture
//   fills it; the thread that wakes SDL's event wait for the terminal,
//   standard input and signals.
// - display_connection: the display that could not be reached, and the end
//   when the display's connection is lost.
// - display_path, frame_convert: whether the window's own surface or a GPU
//   renderer shows the picture; the changed rows found and made pixels.
// - sdl_keys, terminal_keys, terminal_sequences, terminfo_keys, pc_keys,
//   utf8_cp437: key events and terminal bytes made PC key presses; pc_keys
//   holds the codes both sides share.
// - terminal, terminal_rescue, signals: raw mode and its giving back on every
//   way out; the signals noted for the program to end in its own time.
// - stdin_buffer: standard input read ahead when it is not the console.
// - window_kind, window_placement, x11_windows: the program's own window, on the desktop
//   or its whole screen, or a screen saver's adopted; Alt+Enter.
// - command_line: the options, read in GNU style.
// - bell, quiet_stderr: the beep; libraries' own complaints kept off the
//   terminal.
// - sanitizer: what a sanitizer build changes: the faults left to it, the
//   leak check before the end.

#include <memory>

#include "platform/desktop/window_kind.h"
#include "platform/platform.h"

namespace quombel {

// With a foreign window the platform is a screen saver's: it leaves the
// terminal and standard input alone, takes no keys (the saver owns the
// keyboard), and its console is the window, where no one can answer.
std::unique_ptr<Platform> make_desktop_platform(const WindowPlacement& placement = {});

}  // namespace quombel
