#pragma once
// The picture drawn into its surface's buffers: the rows that changed since
// the buffer at hand was last drawn are drawn into it, at the largest whole
// magnification of the window's device pixels, and those that changed since
// the last buffer shown are named to the compositor. The window around it
// stays black (see picture_surface.h).

#include "platform/wayland/wayland_window.h"

namespace quombel {

// Draws and commits a frame; false, with nothing taken as shown, when the
// compositor holds every buffer or memory cannot be had.
bool draw_wayland_frame(WaylandWindow& window);

}  // namespace quombel
