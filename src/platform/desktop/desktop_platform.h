#pragma once
// The real platform: the terminal the program was started from, an SDL window
// for the picture and the keyboard, SDL audio for the bell, the system clock.
//
// The files, by concern (the keys' codes, the picture's pixels and typed
// text are shared with other backends: platform/keys, frame, font; the
// recording of what the window shows is platform/record's):
// - here: desktop_platform, the Platform itself, the runtime's hooks
//   (platform/runtime keeps the key queue, the waits and the frame pace): the
//   gathering of keys, SDL's event wait or poll without a window;
//   event_bridge, the thread that wakes SDL's event wait for the terminal,
//   standard input and signals.
// - window/: window, the SDL window, its events and when it is drawn;
//   window_draw, the picture drawn into the surface, the Wayland buffers or
//   the renderer's texture;
//   window_placement, x11_windows, the window placed (platform/window_kind.h:
//   on the desktop, its whole screen, or a screen saver's adopted) and Alt+Enter;
//   display_connection, the display that could not be reached or was lost;
//   display_path, the window's own surface or a GPU renderer; wayland_buffers,
//   the shared memory that takes the surface's place on Wayland; sdl_keys, SDL's
//   keys named as a PC keyboard's and its events read; bell, the beep.
// - platform/posix: the terminal and the process, which any backend on a
//   POSIX system shares (its files are mapped in platform/README.md). The
//   options in GNU style are read by platform/command_line, which the Windows
//   program shares.

#include <memory>

#include "platform/platform.h"
#include "platform/record/gif_recording.h"
#include "platform/window_kind.h"

namespace quombel {

// With a foreign window the platform is a screen saver's: it leaves the
// terminal and standard input alone, takes no keys (the saver owns the
// keyboard), and its console is the window, where no one can answer. Each
// frame the window shows goes into the recording, when one is given (see
// start_recording); it is finished as the platform shuts down.
std::unique_ptr<Platform> make_desktop_platform(const WindowPlacement& placement = {},
                                                std::unique_ptr<GifRecording> recording = {});

}  // namespace quombel
