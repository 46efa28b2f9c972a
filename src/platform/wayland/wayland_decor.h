#pragma once
// The window's frame drawn by libdecor where the compositor draws none: it
// offers no xdg-decoration (GNOME's does not). libdecor then makes the
// toplevel, and its plugin (Debian's draws with cairo) the frame's surfaces
// around the window's. Where the compositor offers xdg-decoration libdecor
// is never started, so that no plugin, nor what it draws with, is loaded.

#include "platform/wayland/wayland_window.h"

namespace quombel {

// Makes the window's toplevel through libdecor, titled, at the least size,
// full screen if asked, and mapped; its configures come with the
// connection's events. False when libdecor cannot be started (the caller
// makes a toplevel of its own then, with no frame).
bool decorate_wayland_window(WaylandWindow& window, bool full_screen);

// Lets go of the toplevel libdecor made, before its surface is destroyed;
// then of libdecor itself, after. Neither does anything without it.
void undecorate_wayland_window(WaylandWindow& window);
void end_wayland_decorations(WaylandWindow& window);

void set_decorated_full_screen(WaylandWindow& window, bool full_screen);
void set_decorated_least_size(WaylandWindow& window, DeviceSize least);

}  // namespace quombel
