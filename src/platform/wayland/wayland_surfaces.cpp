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
  if (globals.viewporter == nullptr) return;
  shell.black_viewport = wp_viewporter_get_viewport(globals.viewporter, shell.surface);
  if (globals.fractions != nullptr) {
    shell.picture_viewport = wp_viewporter_get_viewport(globals.viewporter, shell.picture);
  }
}

void destroy_picture_surface(WaylandWindow& window) {
  WaylandShell& shell = window.shell;
  if (shell.picture_viewport != nullptr) wp_viewport_destroy(shell.picture_viewport);
  if (shell.black_viewport != nullptr) wp_viewport_destroy(shell.black_viewport);
  if (shell.picture_place != nullptr) wl_subsurface_destroy(shell.picture_place);
  if (shell.picture != nullptr) wl_surface_destroy(shell.picture);
  if (shell.black != nullptr) wl_buffer_destroy(shell.black);
}

bool place_picture_surface(WaylandWindow& window, const PictureSurface& surface) {
  WaylandShell& shell = window.shell;
  // Where the compositor offers viewporter, one pixel of black stretched over
  // the window does for any size: the middle one of 3 x 3, so that sampling a
  // little past its edges, as pixman's rounding does over a long stretch
  // (sway's), still finds black. Without it, zeros at the window's logical
  // size. The program never maps either, so that they weigh nothing of its own.
  const bool stretched = shell.black_viewport != nullptr;
  const DeviceSize black = stretched ? DeviceSize{3, 3} : DeviceSize{shell.width, shell.height};
  wl_buffer* replaced = nullptr;
  if (shell.black == nullptr || black != shell.black_size) {
    wl_buffer* made = make_black_buffer(window.buffers.shm, black.width, black.height);
    if (made == nullptr) return false;
    replaced = shell.black;
    shell.black = made;
    shell.black_size = black;
    if (stretched) {
      const wl_fixed_t one = wl_fixed_from_int(1);
      wp_viewport_set_source(shell.black_viewport, one, one, one, one);
    }
  }
  // Attached again with each size: a compositor may take a new size only with
  // a new buffer (weston places a stretched window full screen so).
  wl_surface_attach(shell.surface, shell.black, 0, 0);
  wl_surface_damage_buffer(shell.surface, 0, 0, black.width, black.height);
  // The compositor keeps what it shows of a buffer let go once replaced.
  if (replaced != nullptr) wl_buffer_destroy(replaced);
  if (stretched) wp_viewport_set_destination(shell.black_viewport, shell.width, shell.height);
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
