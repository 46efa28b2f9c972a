#pragma once
// The program's own Wayland window: the picture drawn into shared-memory
// buffers at the output's scale, the keyboard read through xkbcommon, the
// window placed by the compositor through xdg-shell. No GL: a picture made on
// the CPU needs none. The connection is the window's; the desktop polls its
// descriptor with the terminal's (see wayland_fd).

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/frame/frame_convert.h"
#include "platform/frame/frame_pace.h"
#include "platform/frame/row_stamps.h"
#include "platform/platform.h"
#include "platform/record/recorder.h"
#include "platform/wayland/surface_scale.h"
#include "platform/wayland/wayland_buffers.h"
#include "platform/wayland/wayland_keyboard.h"
#include "platform/window_kind.h"

struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_buffer;
struct wl_seat;
struct wl_subcompositor;
struct wl_subsurface;
struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct zxdg_toplevel_decoration_v1;
struct wp_viewporter;
struct wp_viewport;
struct wp_fractional_scale_manager_v1;
struct wp_fractional_scale_v1;
struct libdecor;
struct libdecor_frame;

namespace quombel {

struct WaylandWindow;

// An output of the compositor's, with its scale and its current mode.
struct WaylandOutput {
  WaylandWindow* window = nullptr;
  wl_output* output = nullptr;
  std::uint32_t name = 0;
  int scale = 1;
  int width = 0;  // device pixels
  int height = 0;
  bool entered = false;  // the window is on it
};

// The compositor's globals the window binds.
struct WaylandGlobals {
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_subcompositor* subcompositor = nullptr;
  xdg_wm_base* shell = nullptr;
  wl_seat* seat = nullptr;
  zxdg_decoration_manager_v1* decorations = nullptr;  // none where it draws no frames
  wp_viewporter* viewporter = nullptr;
  wp_fractional_scale_manager_v1* fractions = nullptr;
  // Their own records, so that each output's listener keeps its address.
  std::vector<std::unique_ptr<WaylandOutput>> outputs;
};

// The toplevel as the compositor last configured it, and as the program asked.
struct WaylandShell {
  wl_surface* surface = nullptr;
  xdg_surface* shell_surface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  bool configured = false;  // the first configure has come and been answered
  // The picture's surface over it (wayland_surfaces.h), and the black under
  // it: a buffer of this size, made once or for each size of the window.
  wl_surface* picture = nullptr;
  wl_subsurface* picture_place = nullptr;
  wl_buffer* black = nullptr;
  DeviceSize black_size{};
  // Each none where the compositor offers none: its frame; the viewport that
  // stretches the black; the picture's viewport with the fractional scale,
  // which come together or not at all.
  zxdg_toplevel_decoration_v1* decoration = nullptr;
  // libdecor and the toplevel it made, where the compositor draws no frame
  // (wayland_decor.h); then shell_surface and toplevel are none.
  libdecor* decor = nullptr;
  libdecor_frame* frame = nullptr;
  wp_viewport* black_viewport = nullptr;
  wp_viewport* picture_viewport = nullptr;
  wp_fractional_scale_v1* fraction = nullptr;
  int pending_width = 0;  // the size of the configure being read; 0: the program's
  int pending_height = 0;
  bool pending_full_screen = false;
  int width = 0;  // the window's logical size now
  int height = 0;
  bool full_screen = false;
  DeviceSize own{};  // the size when not full screen
  SurfaceScale scale{};
  int preferred_fraction = 0;  // the compositor's preferred scale in 120ths, 0 before one
};

struct WaylandWindow {
  wl_display* display = nullptr;
  WaylandGlobals globals;
  WaylandShell shell;
  WaylandBuffers buffers;
  WaylandKeyboard keyboard;
  DisplaySource source;
  FramePalette colours{};
  std::vector<std::uint8_t> shown;  // the attributes as last drawn
  SeenRows shown_rows;              // their rows' stamps
  RowBands bands{};                 // the rows that changed since then
  int bands_taken = 0;
  FramePace pace;
  bool stale = true;  // what the window shows must be drawn again, whole
  bool close_requested = false;
  bool lost = false;  // the connection to the compositor broke
  Recorder* recording = nullptr;
};

// Connects to the compositor that WAYLAND_DISPLAY names (libwayland's
// default when none), makes the window as placed (its own, or full screen)
// and shows the picture. False with a one-line reason when the display
// cannot be reached or lacks what a window needs; nothing is left open then.
bool open_wayland_window(WaylandWindow& window, const DisplaySource& source, WindowKind kind,
                         std::string& reason);
void close_wayland_window(WaylandWindow& window);
bool wayland_window_is_open(const WaylandWindow& window);

// The connection's descriptor, for a wait to watch along with its own, after
// wayland_prepare_wait; -1 when no window is open.
int wayland_fd(const WaylandWindow& window);
// Before a wait on wayland_fd: the events already read are taken and the
// requests sent. False when there is no connection to wait on.
bool wayland_prepare_wait(WaylandWindow& window);
// Whether what was taken wants looking at before any wait: presses, a close.
bool wayland_has_news(const WaylandWindow& window);
// After it: the events that came are read (when readable says so) and taken.
void wayland_finish_wait(WaylandWindow& window, bool readable);

// Reads and takes what the compositor has sent, without waiting, then moves
// the presses read into keys.
void gather_wayland_events(WaylandWindow& window, MonotonicTime now, std::deque<KeyPress>& keys);

// When a held key next repeats; none when no key is held.
std::optional<MonotonicTime> wayland_repeat_due(const WaylandWindow& window);

// Shows the picture when the frame pace says so (see refresh_window).
void refresh_wayland_window(WaylandWindow& window, MonotonicTime now, Refresh refresh);
std::optional<MonotonicTime> wayland_refresh_due(const WaylandWindow& window);

}  // namespace quombel
