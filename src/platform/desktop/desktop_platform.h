#pragma once
// The Linux platform: the terminal the program was started from, a window
// for the picture and the keyboard (the program's own on Wayland, SDL's on
// X11), SDL audio for the bell, the system clock. Its place among the others
// is in platform/README.md; its own files, by concern:
// - here: desktop_platform, the Platform itself over platform/runtime's
//   RuntimePlatform, and the runtime's hooks: the gathering of keys, the wait
//   on the Wayland connection, SDL's event wait, or a poll without a window;
//   window_system, which window a session gets; event_bridge, the thread that
//   wakes SDL's event wait for the terminal, standard input and signals.
// - window/: window, the SdlWindow, its events and when it is drawn;
//   window_draw, the picture drawn into the surface or the renderer's texture;
//   window_placement, x11_windows, the window placed (platform/window_kind.h:
//   its own, the whole screen, or a saver's or a preview's X window adopted)
//   and Alt+Enter;
//   display_connection, the display that could not be reached or was lost
//   (SDL's or the own Wayland window's);
//   display_path, the window's own surface or a GPU renderer; sdl_keys, SDL's
//   keys named as a PC keyboard's and its events read; bell, the beep.
// The own Wayland window is platform/wayland's; the terminal and the process
// are platform/posix's, the keys' codes, the picture's pixels and typed text
// platform/keys', frame's and font's, the recording platform/record's.

#include <memory>

#include "platform/platform.h"
#include "platform/record/recorder.h"
#include "platform/window_kind.h"

namespace quombel {

// Placed as a screen saver (a saver's window or a preview) the platform
// leaves the terminal and standard input alone, takes no keys (the saver
// owns the keyboard), and its text goes to the window, where no one answers. Each
// frame the window shows goes into the recording, when one is given (see
// start_recorder); it is finished as the platform shuts down.
std::unique_ptr<Platform> make_desktop_platform(const WindowPlacement& placement = {},
                                                std::unique_ptr<Recorder> recording = {});

}  // namespace quombel
