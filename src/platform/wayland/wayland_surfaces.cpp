#include "platform/wayland/wayland_surfaces.h"

#include <wayland-client.h>

#include <algorithm>

#include "viewporter-client.h"

#include "platform/wayland/wayland_keyboard.h"

namespace quombel {

void make_picture_surface(WaylandWindow& window) {
  WaylandGlobals& globals = window.globals;
  WaylandShell& shell = window.shell;
  shell.picture = wl_compositor_create_surface(globals.compositor);
  own_surface(shell.picture);
  shell.picture_place =
      wl_subcompositor_get_subsurface(globals.subcompositor, shell.picture, shell.surface);
  if (globals.viewporter != nullptr && globals.fractions != nullptr) {
    shell.picture_viewport = wp_viewporter_get_viewport(globals.viewporter, shell.picture);
  }
}

void destroy_picture_surface(WaylandWindow& window) {
  WaylandShell& shell = window.shell;
  if (shell.picture_viewport != nullptr) wp_viewport_destroy(shell.picture_viewport);
  if (shell.picture_place != nullptr) wl_subsurface_destroy(shell.picture_place);
  if (shell.picture != nullptr) wl_surface_destroy(shell.picture);
  if (shell.black != nullptr) wl_buffer_destroy(shell.black);
}

bool place_picture_surface(WaylandWindow& window, const PictureSurface& surface) {
  WaylandShell& shell = window.shell;
  // Zeros the program never maps, so that they weigh nothing of its own: a
  // compositor's viewport stretching a few pixels would do as well, but
  // pixman's rounding over a long stretch reads past them (sway's) and a
  // stretched window is not placed full screen (weston's).
  const DeviceSize black{shell.width, shell.height};
  if (shell.black == nullptr || black != shell.black_size) {
    wl_buffer* made = make_black_buffer(window.buffers.shm, black.width, black.height);
    if (made == nullptr) return false;
    wl_surface_attach(shell.surface, made, 0, 0);
    wl_surface_damage_buffer(shell.surface, 0, 0, black.width, black.height);
    // The compositor keeps what it shows of a buffer let go once replaced.
    if (shell.black != nullptr) wl_buffer_destroy(shell.black);
    shell.black = made;
    shell.black_size = black;
  }
  wl_subsurface_set_position(shell.picture_place, surface.logical.x, surface.logical.y);
  const bool fractional = shell.scale.fractional > 0;
  wl_surface_set_buffer_scale(shell.picture, fractional ? 1 : std::max(shell.scale.whole, 1));
  if (shell.picture_viewport != nullptr) {
    wp_viewport_set_destination(shell.picture_viewport, fractional ? surface.logical.width : -1,
                                fractional ? surface.logical.height : -1);
  }
  return true;
}

void commit_wayland_surfaces(WaylandWindow& window) {
  wl_surface_commit(window.shell.picture);
  wl_surface_commit(window.shell.surface);
  wl_display_flush(window.display);
}

}  // namespace quombel
