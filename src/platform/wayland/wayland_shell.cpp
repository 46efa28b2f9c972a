/*
 * Ties one window to the compositor's globals and keeps its toplevel, size and scale in step with
 * the compositor's events. bind_wayland_globals comes first: its registry handler fills
 * window.globals and window.buffers.shm, from which make_wayland_toplevel builds the surface and
 * its shell objects. Listener callbacks run while the connection is dispatched and get the window,
 * or an output's own record, as their data pointer. News of size or scale ends in
 * take_wayland_configure or update_wayland_scale, which store it in window.shell and mark the
 * window stale instead of drawing.
 */
#include "platform/wayland/wayland_shell.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "fractional-scale-v1-client.h"
#include "viewporter-client.h"
#include "xdg-decoration-unstable-v1-client.h"
#include "xdg-shell-client.h"

#include "platform/wayland/wayland_decor.h"
#include "platform/wayland/wayland_keyboard.h"
#include "platform/wayland/wayland_surfaces.h"

namespace quombel {

namespace {

// Listeners given &window as their data come back through here, so the window must stay at one
// address for as long as its proxies live.
WaylandWindow& window_of(void* data) {
  return *static_cast<WaylandWindow*>(data);
}

template <typename Proxy>
Proxy* bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
            std::uint32_t offered, std::uint32_t wanted) {
  // Binding above the offered version is a protocol error, so the lower of the two is taken: 6
  // offered and 4 wanted binds 4; 1 offered and 2 wanted binds 1.
  return static_cast<Proxy*>(
      wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

// Empty but not null: this event comes at every version of wl_output, and libwayland aborts on an
// event whose listener entry is null.
void on_output_geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t, const char*, const char*, std::int32_t) {}

void on_output_mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                    std::int32_t height, std::int32_t) {
  auto* output = static_cast<WaylandOutput*>(data);
  // An output may list modes it is not using; only the current one is kept, and a later current
  // mode overwrites it.
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  output->width = width;
  output->height = height;
}

void on_output_done(void* data, wl_output*) {
  // Ends a batch of mode and scale events, so the window's scale is worked out once from the whole
  // batch. While the globals are still being bound there is no surface, and the update returns at
  // once.
  update_wayland_scale(*static_cast<WaylandOutput*>(data)->window);
}

void on_output_scale(void* data, wl_output*, std::int32_t factor) {
  // An output bound at version 1 sends no scale event and keeps the record's initial 1.
  static_cast<WaylandOutput*>(data)->scale = std::max(factor, 1);
}

// Bound at version 2: its name and description never come.
constexpr wl_output_listener kOutputListener = {.geometry = on_output_geometry,
                                                .mode = on_output_mode,
                                                .done = on_output_done,
                                                .scale = on_output_scale,
                                                .name = nullptr,
                                                .description = nullptr};

void add_output(WaylandWindow& window, wl_registry* registry, std::uint32_t name,
                std::uint32_t version) {
  auto output = std::make_unique<WaylandOutput>();
  output->window = &window;
  output->name = name;
  output->output = bind<wl_output>(registry, name, wl_output_interface, version, 2);
  // The listener holds the record's own address, which stays the same when the unique_ptr moves
  // into the vector and when the vector grows.
  wl_output_add_listener(output->output, &kOutputListener, output.get());
  window.globals.outputs.push_back(std::move(output));
}

void on_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t version) {
  WaylandWindow& window = window_of(data);
  WaylandGlobals& globals = window.globals;
  const auto is = [interface](const wl_interface& wanted) {
    return std::strcmp(interface, wanted.name) == 0;
  };
  // The null checks keep the first global of a kind: a second seat matches no branch and stays
  // unbound. Outputs have no such check, since each gets a record of its own.
  if (is(wl_compositor_interface) && globals.compositor == nullptr) {
    // Version 4 damages in the buffer's own pixels.
    if (version >= 4) {
      // With an older compositor the pointer stays null, and bind_wayland_globals then reports
      // "wl_compositor 4" as missing.
      globals.compositor = bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
    }
  } else if (is(wl_subcompositor_interface) && globals.subcompositor == nullptr) {
    globals.subcompositor =
        bind<wl_subcompositor>(registry, name, wl_subcompositor_interface, version, 1);
  } else if (is(wl_shm_interface) && window.buffers.shm == nullptr) {
    window.buffers.shm = bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
  } else if (is(xdg_wm_base_interface) && globals.shell == nullptr) {
    globals.shell = bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 1);
  } else if (is(wl_seat_interface) && globals.seat == nullptr) {
    globals.seat = bind<wl_seat>(registry, name, wl_seat_interface, version, 4);
    // Watched straight after the bind, before any event of the seat's own can be dispatched;
    // libwayland drops events that come to a proxy without a listener.
    watch_seat(window.keyboard, globals.seat);
  } else if (is(wl_output_interface)) {
    add_output(window, registry, name, version);
  } else if (is(zxdg_decoration_manager_v1_interface) && globals.decorations == nullptr) {
    globals.decorations = bind<zxdg_decoration_manager_v1>(
        registry, name, zxdg_decoration_manager_v1_interface, version, 1);
  } else if (is(wp_viewporter_interface) && globals.viewporter == nullptr) {
    globals.viewporter = bind<wp_viewporter>(registry, name, wp_viewporter_interface, version, 1);
  } else if (is(wp_fractional_scale_manager_v1_interface) && globals.fractions == nullptr) {
    globals.fractions = bind<wp_fractional_scale_manager_v1>(
        registry, name, wp_fractional_scale_manager_v1_interface, version, 1);
  }
}

void on_global_gone(void* data, wl_registry*, std::uint32_t name) {
  WaylandWindow& window = window_of(data);
  auto& outputs = window.globals.outputs;
  // The registry announces a removal by number alone, whatever the kind of global. Only outputs
  // are looked up, so the number of any other global finds nothing and is ignored.
  const auto gone = std::find_if(outputs.begin(), outputs.end(),
                                 [name](const auto& output) { return output->name == name; });
  if (gone == outputs.end()) return;
  wl_output_destroy((*gone)->output);
  outputs.erase(gone);
  // The output that went may have set the largest scale, so the scale is taken again from those
  // left.
  update_wayland_scale(window);
}

constexpr wl_registry_listener kRegistryListener = {on_global, on_global_gone};

void on_ping(void*, xdg_wm_base* shell, std::uint32_t serial) {
  // The serial goes back as it came; a compositor may treat a client that leaves pings unanswered
  // as hung.
  xdg_wm_base_pong(shell, serial);
}

constexpr xdg_wm_base_listener kShellListener = {on_ping};

// Looks the record up by proxy, since enter and leave events carry the wl_output and not its
// registry number. Null for an output not in the list, and both callers then leave the flags
// alone.
WaylandOutput* output_record(WaylandWindow& window, wl_output* output) {
  for (const auto& known : window.globals.outputs) {
    if (known->output == output) return known.get();
  }
  return nullptr;
}

void on_surface_enter(void* data, wl_surface*, wl_output* output) {
  WaylandWindow& window = window_of(data);
  // A flag for each output, because a window lying across two is on both until one of them is
  // left.
  if (WaylandOutput* entered = output_record(window, output)) entered->entered = true;
  update_wayland_scale(window);
}

void on_surface_leave(void* data, wl_surface*, wl_output* output) {
  WaylandWindow& window = window_of(data);
  if (WaylandOutput* left = output_record(window, output)) left->entered = false;
  update_wayland_scale(window);
}

constexpr wl_surface_listener kSurfaceListener = {on_surface_enter, on_surface_leave};

void on_toplevel_configure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                           wl_array* states) {
  WaylandShell& shell = window_of(data).shell;
  // Only noted here: a configure is complete with the xdg_surface's own configure event, where
  // on_surface_configure reads these fields.
  shell.pending_width = width;
  shell.pending_height = height;
  // Cleared first, since the array lists just the states that hold now: leaving full screen shows
  // as an absent entry.
  shell.pending_full_screen = false;
  const auto* state = static_cast<const std::uint32_t*>(states->data);
  // The array's size is in bytes, so 8 bytes hold two states.
  for (std::size_t i = 0; i < states->size / sizeof *state; ++i) {
    if (state[i] == XDG_TOPLEVEL_STATE_FULLSCREEN) shell.pending_full_screen = true;
  }
}

void on_toplevel_close(void* data, xdg_toplevel*) {
  // Only a flag, which wayland_has_news reports: destroying the window here would free proxies
  // while their events are being dispatched.
  window_of(data).close_requested = true;
}

// Bound at version 1: the bounds and the capabilities never come.
constexpr xdg_toplevel_listener kToplevelListener = {.configure = on_toplevel_configure,
                                                     .close = on_toplevel_close,
                                                     .configure_bounds = nullptr,
                                                     .wm_capabilities = nullptr};

void on_surface_configure(void* data, xdg_surface* surface, std::uint32_t serial) {
  WaylandWindow& window = window_of(data);
  const WaylandShell& shell = window.shell;
  // The ack has to reach the compositor before the commit that draws for this configure.
  xdg_surface_ack_configure(surface, serial);
  take_wayland_configure(window, shell.pending_width, shell.pending_height,
                         shell.pending_full_screen);
}

constexpr xdg_surface_listener kShellSurfaceListener = {on_surface_configure};

void on_preferred_scale(void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
  WaylandWindow& window = window_of(data);
  // In 120ths, so 180 means a scale of 1.5.
  window.shell.preferred_fraction = static_cast<int>(scale);
  update_wayland_scale(window);
}

constexpr wp_fractional_scale_v1_listener kFractionListener = {on_preferred_scale};

// The largest output the window may go on, in device pixels, for its own size.
DeviceSize largest_output(const WaylandGlobals& globals) {
  DeviceSize largest{};
  for (const auto& output : globals.outputs) {
    // Compared by area, the first kept on a tie: 2560 x 1440 (3686400) beats 1920 x 1080
    // (2073600). An output whose mode has not come counts as 0.
    if (output->width * output->height > largest.width * largest.height) {
      largest = DeviceSize{output->width, output->height};
    }
  }
  return largest;
}

// The window holds the whole picture at the least.
void set_least_size(WaylandWindow& window) {
  const WaylandShell& shell = window.shell;
  const DeviceSize least = logical_size(kPictureWidth, kPictureHeight, shell.scale);
  // Null under libdecor, and also until make_xdg_toplevel has made the toplevel, which is why that
  // function calls here itself.
  if (shell.toplevel != nullptr) {
    xdg_toplevel_set_min_size(shell.toplevel, least.width, least.height);
  }
  set_decorated_least_size(window, least);
}

void make_xdg_toplevel(WaylandWindow& window, bool full_screen) {
  const WaylandGlobals& globals = window.globals;
  WaylandShell& shell = window.shell;
  shell.shell_surface = xdg_wm_base_get_xdg_surface(globals.shell, shell.surface);
  // Both listeners go on before the commit at the end, which is what prompts the first configure.
  xdg_surface_add_listener(shell.shell_surface, &kShellSurfaceListener, &window);
  shell.toplevel = xdg_surface_get_toplevel(shell.shell_surface);
  xdg_toplevel_add_listener(shell.toplevel, &kToplevelListener, &window);
  xdg_toplevel_set_title(shell.toplevel, kWaylandWindowName);
  xdg_toplevel_set_app_id(shell.toplevel, kWaylandWindowName);
  if (globals.decorations != nullptr) {
    shell.decoration =
        zxdg_decoration_manager_v1_get_toplevel_decoration(globals.decorations, shell.toplevel);
    zxdg_toplevel_decoration_v1_set_mode(shell.decoration,
                                         ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  }
  set_least_size(window);
  // Asked before the first commit, so that the first configure can already carry the full-screen
  // size.
  if (full_screen) xdg_toplevel_set_fullscreen(shell.toplevel, nullptr);
  // Commits with no buffer attached, as xdg-shell requires: a buffer may be attached only after
  // the first configure has been acknowledged.
  wl_surface_commit(shell.surface);
}

}  // namespace

void take_wayland_configure(WaylandWindow& window, int width, int height, bool full_screen) {
  WaylandShell& shell = window.shell;
  shell.full_screen = full_screen;
  // One zero discards both dimensions: a configure of 800 x 0 gives the whole of shell.own, not
  // 800 by the own height.
  const bool sized = width > 0 && height > 0;
  if (!sized) width = shell.own.width;
  if (!sized) height = shell.own.height;
  // Must be decided before the new size is stored. update_wayland_scale cannot notice a resize, as
  // it measures the old and the new scale against the same stored width and height.
  if (!shell.configured || width != shell.width || height != shell.height) window.stale = true;
  shell.width = width;
  shell.height = height;
  // Ends the dispatch loop in make_wayland_toplevel.
  shell.configured = true;
  update_wayland_scale(window);
}

bool bind_wayland_globals(WaylandWindow& window, std::string& missing) {
  window.globals.registry = wl_display_get_registry(window.display);
  wl_registry_add_listener(window.globals.registry, &kRegistryListener, &window);
  // The first trip announces the globals, which on_global binds; the second brings the first
  // events of what was bound, such as the outputs' modes and scales.
  if (wl_display_roundtrip(window.display) < 0 || wl_display_roundtrip(window.display) < 0) {
    missing = "a working connection";
    return false;
  }
  // A later check overwrites an earlier one, so one name is reported: with wl_shm and xdg_wm_base
  // both absent it is xdg_wm_base. The string must come in empty, as any text in it counts as a
  // failure below.
  if (window.globals.compositor == nullptr) missing = "wl_compositor 4";
  if (window.globals.subcompositor == nullptr) missing = "wl_subcompositor";
  if (window.buffers.shm == nullptr) missing = "wl_shm";
  if (window.globals.shell == nullptr) missing = "xdg_wm_base";
  if (!missing.empty()) return false;
  xdg_wm_base_add_listener(window.globals.shell, &kShellListener, &window);
  return true;
}

void release_wayland_globals(WaylandWindow& window) {
  // Also runs after a bind that stopped halfway, hence the null checks.
  WaylandGlobals& globals = window.globals;
  release_keyboard(window.keyboard);
  for (const auto& output : globals.outputs) wl_output_destroy(output->output);
  globals.outputs.clear();
  if (globals.fractions != nullptr) wp_fractional_scale_manager_v1_destroy(globals.fractions);
  if (globals.viewporter != nullptr) wp_viewporter_destroy(globals.viewporter);
  if (globals.decorations != nullptr) zxdg_decoration_manager_v1_destroy(globals.decorations);
  if (globals.seat != nullptr) wl_seat_destroy(globals.seat);
  if (globals.shell != nullptr) xdg_wm_base_destroy(globals.shell);
  if (window.buffers.shm != nullptr) wl_shm_destroy(window.buffers.shm);
  if (globals.subcompositor != nullptr) wl_subcompositor_destroy(globals.subcompositor);
  if (globals.compositor != nullptr) wl_compositor_destroy(globals.compositor);
  if (globals.registry != nullptr) wl_registry_destroy(globals.registry);
  // The shm global is kept with the buffers, so resetting globals would not clear it.
  window.buffers.shm = nullptr;
  globals = WaylandGlobals{};
}

bool make_wayland_toplevel(WaylandWindow& window, bool full_screen) {
  WaylandGlobals& globals = window.globals;
  WaylandShell& shell = window.shell;
  shell.surface = wl_compositor_create_surface(globals.compositor);
  wl_surface_add_listener(shell.surface, &kSurfaceListener, &window);
  own_surface(shell.surface);
  make_picture_surface(window);
  // This viewport is made only when both viewporter and the fractional scale manager were bound,
  // so it vouches for globals.fractions too.
  if (shell.picture_viewport != nullptr) {
    shell.fraction =
        wp_fractional_scale_manager_v1_get_fractional_scale(globals.fractions, shell.surface);
    wp_fractional_scale_v1_add_listener(shell.fraction, &kFractionListener, &window);
  }
  // The own size depends on the scale, and must itself be set before any configure, since a
  // configure of 0 x 0 falls back on it.
  update_wayland_scale(window);
  const DeviceSize output = largest_output(globals);
  shell.own = own_window_size(output.width, output.height, shell.scale);
  // With no frame from the compositor, libdecor's; failing that, none.
  if (globals.decorations != nullptr || !decorate_wayland_window(window, full_screen)) {
    make_xdg_toplevel(window, full_screen);
  }
  // Nothing may be drawn before the first configure, so this blocks until take_wayland_configure
  // has run or the connection fails.
  while (!shell.configured) {
    if (wl_display_dispatch(window.display) < 0) return false;
  }
  return true;
}

void destroy_wayland_toplevel(WaylandWindow& window) {
  WaylandShell& shell = window.shell;
  // Extension objects go before what they extend and role objects before their surface:
  // decoration, toplevel, xdg_surface, then wl_surface. xdg-shell makes the reverse order a
  // protocol error.
  if (shell.fraction != nullptr) wp_fractional_scale_v1_destroy(shell.fraction);
  destroy_picture_surface(window);
  if (shell.decoration != nullptr) zxdg_toplevel_decoration_v1_destroy(shell.decoration);
  if (shell.toplevel != nullptr) xdg_toplevel_destroy(shell.toplevel);
  if (shell.shell_surface != nullptr) xdg_surface_destroy(shell.shell_surface);
  undecorate_wayland_window(window);
  if (shell.surface != nullptr) wl_surface_destroy(shell.surface);
  end_wayland_decorations(window);
  shell = WaylandShell{};
}

void toggle_wayland_full_screen(WaylandWindow& window) {
  // Each branch only asks; shell.full_screen changes when the compositor's configure arrives.
  // Under libdecor the toplevel is null, so the frame has to be tested first.
  if (window.shell.frame != nullptr) {
    set_decorated_full_screen(window, !window.shell.full_screen);
  } else if (window.shell.full_screen) {
    xdg_toplevel_unset_fullscreen(window.shell.toplevel);
  } else {
    xdg_toplevel_set_fullscreen(window.shell.toplevel, nullptr);
  }
}

void update_wayland_scale(WaylandWindow& window) {
  WaylandShell& shell = window.shell;
  if (shell.surface == nullptr) return;
  // With outputs of scale 1 and 2, a window on the first alone gets 1, a window on both gets 2,
  // and one not yet on any gets 2 as well. With no outputs the scale is 1.
  int on = 0;
  int any = 1;
  for (const auto& output : window.globals.outputs) {
    any = std::max(any, output->scale);
    if (output->entered) on = std::max(on, output->scale);
  }
  // Before the window is on an output, the largest scale: sharp on any.
  SurfaceScale scale{on > 0 ? on : any,
                     shell.picture_viewport != nullptr ? shell.preferred_fraction : 0};
  // Taken before the new scale is stored, so that a change of scale that leaves the device size
  // alone causes no redraw.
  const DeviceSize before = device_size(shell.width, shell.height, shell.scale);
  shell.scale = scale;
  // The surfaces take the scale with the next whole frame (wayland_surfaces.h).
  set_least_size(window);
  if (device_size(shell.width, shell.height, scale) != before) window.stale = true;
}

}  // namespace quombel
