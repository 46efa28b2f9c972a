#pragma once
// The window's two surfaces: the toplevel's own, black and never drawn (a
// pixel of zeros stretched over the window where the compositor offers
// viewporter, else zeros at the window's logical size, at scale 1), and the
// picture's, a subsurface over it holding only the picture's part
// (picture_surface.h), synchronised with it so that a new size shows whole.

#include "platform/wayland/picture_surface.h"
#include "platform/wayland/wayland_window.h"

namespace quombel {

// The picture's surface over the toplevel's, with their viewports where the
// compositor offers viewporter (the picture's only with the fractional scale).
void make_picture_surface(WaylandWindow& window);
// Destroys them, for the toplevel's destroy, which then forgets them.
void destroy_picture_surface(WaylandWindow& window);

// Sets both surfaces for the window's size and scale: the black under it,
// the picture's place, scale and viewport, taken with their next commit.
// False when the black's memory cannot be had.
bool place_picture_surface(WaylandWindow& window, const PictureSurface& surface);

// Commits the picture's surface, then the toplevel's, which shows it.
void commit_wayland_surfaces(WaylandWindow& window);

}  // namespace quombel
