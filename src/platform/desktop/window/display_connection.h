#pragma once
// The connection to the graphical session, as the user is told about it: the
// display that could not be reached, and the end of the program when a
// display that was reached goes away.

#include <string>
#include <string_view>

namespace quombel {

// Exit status after the connection to the display was lost: the number of a
// device input/output error, apart from every other status the program has.
inline constexpr int kDisplayLostStatus = 57;

// Why there is no window when SDL found only a driver that shows nothing:
// the X or Wayland display that the environment names and that could not be
// reached, or, when it names none, that there is no graphical session.
std::string no_display_reason(std::string_view driver);

// Once SDL's video has started on X: should the connection to the display
// break, the terminal is given back, standard error gets one line saying
// which display's connection was lost, and the process ends with
// kDisplayLostStatus. Xlib would otherwise print its own message and end
// the process with status 1.
void watch_display_connection();

}  // namespace quombel
