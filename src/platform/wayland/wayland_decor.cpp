#include "platform/wayland/wayland_decor.h"

#include <libdecor.h>

#include "platform/posix/process/quiet_stderr.h"
#include "platform/wayland/wayland_shell.h"

namespace quombel {

namespace {

WaylandWindow& window_of(void* data) {
  return *static_cast<WaylandWindow*>(data);
}

// libdecor tells its errors with no word of the window; the one it may meet,
// a compositor with no xdg_wm_base, is refused before it starts.
void on_error(libdecor*, libdecor_error, const char*) {}

const libdecor_interface kDecorInterface = [] {
  libdecor_interface calls{};
  calls.error = on_error;
  return calls;
}();

void on_configure(libdecor_frame* frame, libdecor_configuration* configuration, void* data) {
  WaylandWindow& window = window_of(data);
  int width = 0;
  int height = 0;
  if (!libdecor_configuration_get_content_size(configuration, frame, &width, &height)) {
    width = window.shell.own.width;
    height = window.shell.own.height;
  }
  libdecor_window_state state = LIBDECOR_WINDOW_STATE_NONE;
  const bool full_screen = libdecor_configuration_get_window_state(configuration, &state) &&
                           (state & LIBDECOR_WINDOW_STATE_FULLSCREEN) != 0;
  libdecor_state* answer = libdecor_state_new(width, height);
  libdecor_frame_commit(frame, answer, configuration);
  libdecor_state_free(answer);
  take_wayland_configure(window, width, height, full_screen);
  // The frame's surfaces, drawn again for the new state, show with the
  // window's next commit: now, unless a new size draws a frame soon anyway.
  if (!window.stale) wl_surface_commit(window.shell.surface);
}

void on_close(libdecor_frame*, void* data) {
  window_of(data).close_requested = true;
}

// The frame's surfaces are synchronised with the window's: they show with its commit.
void on_commit(libdecor_frame*, void* data) {
  wl_surface_commit(window_of(data).shell.surface);
}

void on_dismiss_popup(libdecor_frame*, const char*, void*) {}

const libdecor_frame_interface kFrameInterface = [] {
  libdecor_frame_interface calls{};
  calls.configure = on_configure;
  calls.close = on_close;
  calls.commit = on_commit;
  calls.dismiss_popup = on_dismiss_popup;
  return calls;
}();

}  // namespace

bool decorate_wayland_window(WaylandWindow& window, bool full_screen) {
  WaylandShell& shell = window.shell;
  {
    // Without a plugin it says so on standard error, and draws no frame.
    const QuietStderr quiet;
    // libdecor only reads the calls it is given, for as long as it runs.
    shell.decor = libdecor_new(window.display, const_cast<libdecor_interface*>(&kDecorInterface));
  }
  // Its globals bound, a frame is made at once.
  if (shell.decor == nullptr || wl_display_roundtrip(window.display) < 0) return false;
  shell.frame = libdecor_decorate(shell.decor, shell.surface,
                                  const_cast<libdecor_frame_interface*>(&kFrameInterface), &window);
  if (shell.frame == nullptr) {
    end_wayland_decorations(window);
    return false;
  }
  libdecor_frame_set_title(shell.frame, kWaylandWindowName);
  libdecor_frame_set_app_id(shell.frame, kWaylandWindowName);
  set_decorated_least_size(window, logical_size(kPictureWidth, kPictureHeight, shell.scale));
  if (full_screen) libdecor_frame_set_fullscreen(shell.frame, nullptr);
  libdecor_frame_map(shell.frame);
  return true;
}

void undecorate_wayland_window(WaylandWindow& window) {
  if (window.shell.frame != nullptr) libdecor_frame_unref(window.shell.frame);
  window.shell.frame = nullptr;
}

void end_wayland_decorations(WaylandWindow& window) {
  if (window.shell.decor != nullptr) libdecor_unref(window.shell.decor);
  window.shell.decor = nullptr;
}

void set_decorated_full_screen(WaylandWindow& window, bool full_screen) {
  if (window.shell.frame == nullptr) return;
  if (full_screen) {
    libdecor_frame_set_fullscreen(window.shell.frame, nullptr);
  } else {
    libdecor_frame_unset_fullscreen(window.shell.frame);
  }
}

void set_decorated_least_size(WaylandWindow& window, DeviceSize least) {
  if (window.shell.frame == nullptr) return;
  libdecor_frame_set_min_content_size(window.shell.frame, least.width, least.height);
}

}  // namespace quombel
