#include "platform/desktop/window/display_connection.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/command_words.h"
#include "platform/desktop/terminal/terminal_rescue.h"

namespace quombel {

namespace {

// Xlib reaches nothing of the program's but static storage; the line is
// written out in full beforehand, so that the ending needs nothing more.
char lost_line[256] = {};

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// What Xlib calls when the connection breaks; it ends the process if this
// returns.
extern "C" int end_on_lost_display(Display*) {
  give_back_terminal_now();
  const std::size_t length = std::strlen(lost_line);
  for (std::size_t done = 0; done < length;) {
    const ssize_t written = write(STDERR_FILENO, lost_line + done, length - done);
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  std::_Exit(kDisplayLostStatus);
}

}  // namespace

std::string no_display_reason(std::string_view driver) {
  const std::string x11 = environment("DISPLAY");
  const std::string wayland = environment("WAYLAND_DISPLAY");
  if (x11.empty() && wayland.empty()) {
    return "no graphical session (SDL found only its " + std::string(driver) + " driver)";
  }
  std::string reason = "cannot reach the ";
  if (!x11.empty()) reason += "display " + quoted_word(x11, '"');
  if (!x11.empty() && !wayland.empty()) reason += " or the ";
  if (!wayland.empty()) reason += "Wayland display " + quoted_word(wayland, '"');
  return reason;
}

void watch_display_connection() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  std::snprintf(lost_line, sizeof lost_line, "the connection to the display \"%s\" was lost\n",
                environment("DISPLAY").c_str());
  XSetIOErrorHandler(end_on_lost_display);
}

}  // namespace quombel
