#pragma once
// The window's place among the compositor's globals: the registry read and
// the globals bound (outputs with their scales, the seat, the shell, the
// decorations, the viewporter and the fractional scale), the toplevel made,
// titled and configured, full screen on Alt+Enter, and the surface's scale
// following the outputs it is on.

#include <string>

#include "platform/wayland/wayland_window.h"

namespace quombel {

// Binds the globals, with two round trips so that the outputs and the seat
// have told what they are. False with the missing global's name in missing.
bool bind_wayland_globals(WaylandWindow& window, std::string& missing);
void release_wayland_globals(WaylandWindow& window);

// The surface and its toplevel, full screen or at its own size, and its
// first configure waited for. False when the connection failed meanwhile.
bool make_wayland_toplevel(WaylandWindow& window, bool full_screen);
void destroy_wayland_toplevel(WaylandWindow& window);

// The window's title and app id.
inline constexpr char kWaylandWindowName[] = "quombel";

// Takes a configure of the toplevel's, its size in logical units (0 for the
// program's own) and whether full screen, once the program has answered it.
void take_wayland_configure(WaylandWindow& window, int width, int height, bool full_screen);

// Asks the compositor for the other of full screen and the own size.
void toggle_wayland_full_screen(WaylandWindow& window);

// Sets the surface's buffer scale, viewport and least size from the outputs
// it is on and the compositor's preferred scale; marks the window stale when
// its device size changed.
void update_wayland_scale(WaylandWindow& window);

}  // namespace quombel
