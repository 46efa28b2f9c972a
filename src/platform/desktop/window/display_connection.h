#pragma once
// The connection to the graphical session, as the user is told about it: the
// display that could not be reached, and the end of the program when a
// display that was reached goes away.

#include <SDL.h>

#include <string>
#include <string_view>

#include "platform/record/recorder.h"

namespace quombel {

// Exit status after the connection to the display was lost: the number of a
// device input/output error, apart from every other status the program has.
inline constexpr int kDisplayLostStatus = 57;

// Why there is no window when SDL found only a driver that shows nothing:
// the X or Wayland display that the environment names and that could not be
// reached, or, when it names none, that there is no graphical session.
std::string no_display_reason(std::string_view driver);

// Why SDL could not start the driver the user named (SDL_VIDEODRIVER): the
// X or Wayland display it was to reach (Wayland's default when none is
// named), or, for another driver, SDL's own words.
std::string named_driver_reason(bool x11_named, bool wayland_named, std::string_view sdl_error);

// Why a screen saver's window (the root window when id is 0) cannot be drawn
// into on this driver: it is an X window, and SDL draws elsewhere.
std::string saver_needs_x_reason(unsigned long id, std::string_view driver);

// Once SDL's video has started: should the connection to the display break,
// the recording (see finish_on_lost_display) is finished, the terminal is
// given back, standard error gets the line kept with
// keep_line_for_lost_display, if any, then one line saying which display's
// connection was lost, and the process ends with kDisplayLostStatus. On X,
// Xlib tells of the break (and would otherwise print its own message and end
// the process with status 1); on Wayland, SDL asks to quit and
// end_if_display_lost looks.
void watch_display_connection();

// The same for the program's own Wayland window, which tells of the break
// itself: the line for its loss is made ready here, and end_for_lost_display
// ends the process as above.
void watch_wayland_connection();
[[noreturn]] void end_for_lost_display();

// Whether the window is on SDL's Wayland driver.
bool on_sdl_wayland(SDL_Window* window);

// Ends the process as above if SDL's request to quit came from a broken
// connection to the Wayland compositor; returns otherwise.
void end_if_display_lost(SDL_Window* window);

// The line that a stop shows on the picture, which should reach standard
// error even when the display is lost before the stop's own ending.
void keep_line_for_lost_display(std::string_view line);

// The recording to finish, with the time its last frame was shown, when the
// display is lost (none when null).
void finish_on_lost_display(Recorder* recording);

}  // namespace quombel
