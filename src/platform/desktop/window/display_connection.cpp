/*
 * Words the messages about a display that cannot be reached, and ends the process when a display
 * that was reached is lost. The closing lines are formatted into static buffers while the
 * connection still works, because the ending may run inside Xlib's error handler. X breaks arrive
 * through that handler, Wayland breaks through a check of the connection's error or a direct call,
 * and all meet in one function that does not return.
 */
#include "platform/desktop/window/display_connection.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/posix/terminal/terminal_rescue.h"
#include "platform/quoted_word.h"

namespace quombel {

namespace {

// Xlib reaches nothing of the program's but static storage; the lines are
// written out in full beforehand, so that the ending needs nothing more than
// the recording's finish, which writes what is queued and frees but
// allocates nothing.
char lost_line[256] = {};
// Empty until a line is kept, and then writing it writes nothing.
char kept_line[512] = {};
// Borrowed, not owned: the recorder must outlive its stay here, or be replaced by null first.
Recorder* kept_recording = nullptr;

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The display libwayland connects to: WAYLAND_DISPLAY, or its default.
std::string wayland_display() {
  const std::string named = environment("WAYLAND_DISPLAY");
  return named.empty() ? "wayland-0" : named;
}

// Carries on after a partial write and gives up on an error, as the process is ending anyway.
void write_line(const char* line) {
  const std::size_t length = std::strlen(line);
  for (std::size_t done = 0; done < length;) {
    const ssize_t written = write(STDERR_FILENO, line + done, length - done);
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
}

// The terminal is given back before any text is written, so the lines land on the restored screen.
// _Exit runs no atexit handlers or static destructors, so none of them can touch the broken
// connection.
[[noreturn]] void end_on_lost_display() {
  const bool stopped = kept_recording != nullptr &&
                       finish_recorder(*kept_recording, std::chrono::steady_clock::now());
  give_back_terminal_now();
  if (stopped) {
    write_line(kept_recording->queue.stop_line.c_str());
    write_line("\n");
  }
  write_line(kept_line);
  write_line(lost_line);
  std::_Exit(kDisplayLostStatus);
}

// What Xlib calls when the connection breaks; it ends the process if this
// returns.
extern "C" int end_on_lost_x_display(Display*) {
  end_on_lost_display();
}

// At least one name must be non-empty, or the sentence would stop after "the"; both callers check
// this first. With both given, the two are joined by "or the".
std::string reach_reason(const std::string& x11, const std::string& wayland) {
  std::string reason = "cannot reach the ";
  if (!x11.empty()) reason += "display " + quoted_word(x11, '"');
  if (!x11.empty() && !wayland.empty()) reason += " or the ";
  if (!wayland.empty()) reason += "Wayland display " + quoted_word(wayland, '"');
  return reason;
}

}  // namespace

// Reads WAYLAND_DISPLAY without its default, since a default would hide the case of no session at
// all.
std::string no_display_reason(std::string_view driver) {
  const std::string x11 = environment("DISPLAY");
  const std::string wayland = environment("WAYLAND_DISPLAY");
  if (x11.empty() && wayland.empty()) {
    return "no graphical session (SDL found only its " + std::string(driver) + " driver)";
  }
  return reach_reason(x11, wayland);
}

// The Wayland name is never empty once that driver is named, so SDL's own words appear only for
// other drivers, or for X with DISPLAY unset.
std::string named_driver_reason(bool x11_named, bool wayland_named, std::string_view sdl_error) {
  const std::string x11 = x11_named ? environment("DISPLAY") : "";
  const std::string wayland = wayland_named ? wayland_display() : "";
  if (x11.empty() && wayland.empty()) return std::string(sdl_error);
  return reach_reason(x11, wayland);
}

std::string saver_needs_x_reason(unsigned long id, std::string_view driver) {
  char window[40] = "the root window";
  // 40 bytes are enough: "window 0x" takes 9, a 64-bit id at most 16 digits, and the terminator 1.
  if (id != 0) std::snprintf(window, sizeof window, "window 0x%lx", id);
  const std::string drawn_on = driver == "wayland"
                                   ? "the Wayland display " + quoted_word(wayland_display(), '"')
                                   : "its " + std::string(driver) + " driver";
  return "cannot draw into " + std::string(window) +
         ": the screen-saver modes need an X display, and SDL draws on " + drawn_on;
}

void watch_display_connection() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return;
  if (std::strcmp(driver, "x11") == 0) {
    std::snprintf(lost_line, sizeof lost_line, "the connection to the display %s was lost\n",
                  quoted_word(environment("DISPLAY"), '"').c_str());
    XSetIOErrorHandler(end_on_lost_x_display);
  } else if (std::strcmp(driver, "wayland") == 0) {
    watch_wayland_connection();
  }
}

// Only prepares the line and installs no handler: libwayland records a broken connection as an
// error on the display, which has to be asked for.
void watch_wayland_connection() {
  std::snprintf(lost_line, sizeof lost_line, "the connection to the Wayland display %s was lost\n",
                quoted_word(wayland_display(), '"').c_str());
}

void end_for_lost_display() {
  end_on_lost_display();
}

bool on_sdl_wayland(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the caller's version from the struct before filling it, and fails without it.
  SDL_VERSION(&info.version);
  return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
         info.subsystem == SDL_SYSWM_WAYLAND;
}

void end_if_display_lost(SDL_Window* window) {
  // Must come first: info.info is a union, and its wl member holds a display only under the
  // Wayland driver.
  if (!on_sdl_wayland(window)) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  SDL_GetWindowWMInfo(window, &info);
  // Zero means an ordinary request to quit, which the caller then handles.
  if (wl_display_get_error(info.info.wl.display) != 0) end_on_lost_display();
}

void finish_on_lost_display(Recorder* recording) {
  kept_recording = recording;
}

// Keeps at most 510 bytes, leaving room for the newline and the terminator. An empty line stores
// no newline and so clears whatever was kept before.
void keep_line_for_lost_display(std::string_view line) {
  const std::size_t length = std::min(line.size(), sizeof kept_line - 2);
  std::memcpy(kept_line, line.data(), length);
  kept_line[length] = length > 0 ? '\n' : '\0';
  kept_line[length + 1] = '\0';
}

}  // namespace quombel
