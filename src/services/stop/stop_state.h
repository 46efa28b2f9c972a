#pragma once
// The record of the ending service: how the run meets its user, as the
// platform said at start, and the actions other services hand over for the
// end of the run.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace quombel {

struct StopState {
  bool started = false;          // the platform asked, interrupt checking off
  bool answers_as_keys = false;  // Platform::answers_come_as_keys
  bool text_to_screen = false;   // Platform::text_goes_to_screen
  bool someone_answers = true;   // Platform::someone_can_answer: a key wait is answered
  bool ending = false;           // the ending sequence is under way
  // Gives the display back to the start-up text screen; set by the screen.
  std::function<void()> screen_restore;
  // Shows one character of standard output on the screen in use, as on a
  // teletype; set by the screen once the graphics screen is up. While it is
  // empty, console output goes to the terminal itself.
  std::function<void(std::uint8_t)> console_output;
  // What the stop showed on the graphics screen, copied to standard error once
  // the display has been given back, so that the terminal keeps it.
  std::string shown_text;
  // Lines the start of the run had for standard error, written before
  // shown_text, as the blanked terminal would have hidden them.
  std::string notes;
  // The demonstration's source files, whose place in this table numbers the
  // block of an error location; the demonstration registers it at start.
  std::span<const std::string_view> error_blocks;
};

}  // namespace quombel
