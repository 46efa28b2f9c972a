/*
 * Runs the window's life on one Wayland connection: opening it, waiting on it together with other
 * descriptors, collecting keys and showing frames. A wait goes wayland_prepare_wait, a poll of
 * wayland_fd, then wayland_finish_wait, and read_without_waiting does the same with a poll that
 * returns at once. A broken connection sets window.lost, after which reading and drawing stop
 * while the window still counts as open until close_wayland_window. The window's source is read
 * through pointers, so what they point to must outlive the window.
 */
#include "platform/wayland/wayland_window.h"

#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdlib>

#include "platform/frame/frame_palette.h"
#include "platform/posix/terminal/terminal.h"
#include "platform/quoted_word.h"
#include "platform/wayland/wayland_draw.h"
#include "platform/wayland/wayland_shell.h"

namespace quombel {

namespace {

// The display libwayland connects to: WAYLAND_DISPLAY, or its default.
std::string display_name() {
  // Serves the error messages only; wl_display_connect is given null and finds the display itself.
  const char* named = std::getenv("WAYLAND_DISPLAY");
  return named != nullptr && *named != '\0' ? named : "wayland-0";
}

// Only ever sets the flag, so a later call that succeeds cannot hide an earlier failure.
void note(WaylandWindow& window, int result) {
  if (result < 0) window.lost = true;
}

// Alt+Enter, read with the keys, acted on once they are taken.
void take_requests(WaylandWindow& window) {
  if (!window.keyboard.full_screen_toggled) return;
  window.keyboard.full_screen_toggled = false;
  toggle_wayland_full_screen(window);
}

void read_without_waiting(WaylandWindow& window) {
  // A true result must be matched by wayland_finish_wait, which reads or cancels. A poll that
  // fails returns -1 and so counts as nothing to read.
  if (!wayland_prepare_wait(window)) return;
  pollfd ready{wl_display_get_fd(window.display), POLLIN, 0};
  wayland_finish_wait(window, poll(&ready, 1, 0) > 0);
}

bool fail(WaylandWindow& window, std::string& reason, std::string text) {
  reason = std::move(text);
  // Copes with a window opened only in part, as the release steps check for null, and leaves it
  // ready for another try.
  close_wayland_window(window);
  return false;
}

}  // namespace

bool open_wayland_window(WaylandWindow& window, const DisplaySource& source, WindowKind kind,
                         std::string& reason) {
  if (wayland_window_is_open(window)) return true;
  if (source.attributes == nullptr || source.revision == nullptr) {
    reason = "cannot open a window: there is no picture to show";
    return false;
  }
  window.display = wl_display_connect(nullptr);
  if (window.display == nullptr) {
    reason = "cannot open a window: cannot reach the Wayland display " +
             quoted_word(display_name(), '"');
    return false;
  }
  std::string missing;
  if (!bind_wayland_globals(window, missing)) {
    return fail(window, reason,
                "cannot open a window: the Wayland display " + quoted_word(display_name(), '"') +
                    " offers no " + missing);
  }
  // All set before the toplevel is made, because that call dispatches events: a close request
  // arriving during it must not be wiped afterwards.
  window.source = source;
  window.colours = pack_palette(source.palette, kXrgbShifts);
  window.shown.assign(static_cast<std::size_t>(kPictureWidth) * kPictureHeight, 0);
  window.shown_rows = SeenRows{};
  window.pace.shown_revision.reset();
  window.stale = true;
  window.close_requested = false;
  window.lost = false;
  if (!make_wayland_toplevel(window, kind == WindowKind::full_screen)) {
    return fail(window, reason,
                "cannot open a window: the Wayland display " + quoted_word(display_name(), '"') +
                    " closed the connection");
  }
  refresh_wayland_window(window, std::chrono::steady_clock::now(), Refresh::at_once);
  return true;
}

void close_wayland_window(WaylandWindow& window) {
  if (window.display == nullptr) return;
  // Everything made on the connection goes before the connection itself, and the toplevel before
  // the globals it came from.
  let_go_wayland_buffers(window.buffers);
  destroy_wayland_toplevel(window);
  release_wayland_globals(window);
  wl_display_flush(window.display);
  wl_display_disconnect(window.display);
  // The recorder belongs to the caller and outlasts the window, so it is carried over the reset.
  Recorder* recording = window.recording;
  window = WaylandWindow{};
  window.recording = recording;
}

bool wayland_window_is_open(const WaylandWindow& window) {
  return window.display != nullptr;
}

int wayland_fd(const WaylandWindow& window) {
  // Also -1 once the connection is lost; poll skips negative descriptors.
  return window.display != nullptr && !window.lost ? wl_display_get_fd(window.display) : -1;
}

bool wayland_prepare_wait(WaylandWindow& window) {
  if (window.display == nullptr || window.lost) return false;
  // Fails for as long as events are queued undispatched, so they are dispatched until the queue is
  // empty and the read can be announced.
  while (wl_display_prepare_read(window.display) != 0) {
    note(window, wl_display_dispatch_pending(window.display));
    if (window.lost) return false;
  }
  // EAGAIN means the socket is full, not broken: the remaining requests stay buffered for a later
  // flush. Any other error has to cancel the announced read before returning false.
  if (wl_display_flush(window.display) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(window.display);
    window.lost = true;
    return false;
  }
  return true;
}

bool wayland_has_news(const WaylandWindow& window) {
  // wayland_prepare_wait may itself have dispatched these, leaving nothing on the descriptor to
  // wake a poll.
  return !window.keyboard.presses.empty() || window.close_requested ||
         window.keyboard.full_screen_toggled;
}

void wayland_finish_wait(WaylandWindow& window, bool readable) {
  if (readable) {
    note(window, wl_display_read_events(window.display));
  } else {
    wl_display_cancel_read(window.display);
  }
  if (!window.lost) note(window, wl_display_dispatch_pending(window.display));
  if (!window.lost) take_requests(window);
}

void gather_wayland_events(WaylandWindow& window, MonotonicTime now, std::deque<KeyPress>& keys) {
  if (!wayland_window_is_open(window)) return;
  read_without_waiting(window);
  repeat_held_key(window.keyboard, now);
  // A key's text comes with its key down: a right-Alt press undecided stands.
  settle_key_text(window.keyboard.reader, window.keyboard.presses);
  keys.insert(keys.end(), window.keyboard.presses.begin(), window.keyboard.presses.end());
  window.keyboard.presses.clear();
}

std::optional<MonotonicTime> wayland_repeat_due(const WaylandWindow& window) {
  return keyboard_repeat_due(window.keyboard);
}

void refresh_wayland_window(WaylandWindow& window, MonotonicTime now, Refresh refresh) {
  if (!wayland_window_is_open(window) || window.lost) return;
  // Read once, so that the revision judged due is the one noted as shown.
  const std::uint32_t revision = *window.source.revision;
  if (!frame_due(window.pace, revision, window.stale, now, refresh)) return;
  // Keeps the previous frame's count from being handed to the recorder.
  window.bands_taken = 0;
  // The compositor gives buffers back with its events: read them first.
  read_without_waiting(window);
  // A frame not drawn is drawn whole next time.
  window.stale = !draw_wayland_frame(window);
  record_shown_frame(window.recording, window.source, window.bands.data(), window.bands_taken, now);
  note_frame_shown(window.pace, revision, now);
}

std::optional<MonotonicTime> wayland_refresh_due(const WaylandWindow& window) {
  if (!wayland_window_is_open(window)) return std::nullopt;
  return next_frame_due(window.pace, *window.source.revision, window.stale);
}

}  // namespace quombel
