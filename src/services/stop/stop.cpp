#include "services/stop/stop.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace quombel {

namespace {

constexpr std::string_view kModuleName = "QUOMBEL ";  // exactly 8 characters
constexpr std::string_view kCrLf = "\r\n";

// A backend's end_process never returns; should one ever do, stop here all the same.
[[noreturn]] void end_process(Platform& platform, int status) {
  platform.end_process(status);
  std::abort();
}

enum class PendingStop { nothing, error, break_key };

// Shows text on the graphics screen once it is up, where the platform puts
// the program's text there, or else writes it to standard output.
void write_output(Services& services, std::string_view text) {
  StopState& stop = services.stop;
  if (stop.text_to_screen && stop.console_output) {
    for (const char c : text) stop.console_output(static_cast<std::uint8_t>(c));
    return;
  }
  services.platform.write_stdout(text);
}

// Only a key pressed after this pause ends the wait for a key.
constexpr std::chrono::milliseconds kKeyWaitPause{200};

// Presses made during the pause are thrown away, so a key still being hit when the stop came
// cannot dismiss the message. A close request or a signal also ends the wait, without a key.
void wait_for_any_key(Services& services) {
  Platform& platform = services.platform;
  platform.pause_until(platform.now() + kKeyWaitPause);
  platform.discard_keys();
  while (!platform.close_requested() && platform.termination_signal() == 0) {
    if (platform.peek_key()) {
      platform.pop_key();
      return;
    }
    platform.wait_key();
  }
}

// Standard error is written only after both restores, so the text lands on the terminal and not
// under the graphics screen. The notes carry their own line ends; shown_text gets one here.
void give_back_display_and_console(Services& services) {
  StopState& stop = services.stop;
  if (stop.screen_restore) stop.screen_restore();
  services.platform.restore_console();
  if (!stop.notes.empty()) services.platform.write_stderr(stop.notes);
  if (!stop.shown_text.empty()) {
    services.platform.write_stderr(stop.shown_text);
    services.platform.write_stderr("\n");
  }
}

[[noreturn]] void run_ending(Services& services, PendingStop pending, int status) {
  StopState& stop = services.stop;
  stop.ending = true;
  if (pending != PendingStop::nothing && stop.answers_as_keys && stop.text_to_screen &&
      stop.someone_answers) {
    write_output(services, kCrLf);
    write_output(services, "Hit any key to return to system");
    wait_for_any_key(services);
    write_output(services, kCrLf);
    // A signal that ended the wait ends the process as a signal does.
    if (const int signal = services.platform.termination_signal(); signal != 0) {
      status = 128 + signal;
    }
  }
  give_back_display_and_console(services);
  end_process(services.platform, status);
}

// Writes a stop's message, and keeps it for standard error when it went to the
// graphics screen, which the restore will take away: the platform keeps it
// too, as its last words should the display go first.
void write_message(Services& services, std::string_view message) {
  write_output(services, message);
  if (services.stop.text_to_screen && services.stop.console_output) {
    services.stop.shown_text = message;
    services.platform.keep_last_words(message);
  }
}

std::string hex4(std::uint16_t value) {
  char digits[5];
  std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(value));
  return digits;
}

}  // namespace

std::string error_message(std::uint8_t number) {
  switch (number) {
    case kIllegalFunctionCall:
      return "Illegal function call";
    case kOverflow:
      return "Overflow";
    case kTypeMismatch:
      return "Type mismatch";
    case kInputPastEndOfFile:
      return "Input past end of file";
    default:
      return "Unprintable error";
  }
}

std::string error_line(std::uint8_t number, ErrorLocation location) {
  std::string line = error_message(number);
  line += " in ";
  line += "module ";
  line += kModuleName;
  line += " at address ";
  line += hex4(location.block);
  line += ":";
  line += hex4(location.position);
  return line;
}

void start_stop_service(Services& services) {
  StopState& stop = services.stop;
  stop.answers_as_keys = services.platform.answers_come_as_keys();
  stop.text_to_screen = services.platform.text_goes_to_screen();
  stop.someone_answers = services.platform.someone_can_answer();
  services.platform.take_console();
  stop.started = true;
}

void register_screen_restore(Services& services, std::function<void()> action) {
  services.stop.screen_restore = std::move(action);
}

void register_console_output(Services& services, std::function<void(std::uint8_t)> output) {
  services.stop.console_output = std::move(output);
}

void error_stop(Services& services, std::uint8_t number, ErrorLocation location) {
  // The line breaks stay outside write_message, so the copy kept for standard error is the bare
  // line.
  write_output(services, kCrLf);
  write_message(services, error_line(number, location));
  write_output(services, kCrLf);
  // Status 0 would read as a normal end, so error number 0 leaves with 1.
  run_ending(services, PendingStop::error, number == 0 ? 1 : number);
}

void break_stop(Services& services) {
  services.platform.discard_keys();
  write_message(services, "*Break*");
  run_ending(services, PendingStop::break_key, kBreakStatus);
}

void end_program(Services& services) {
  run_ending(services, PendingStop::nothing, 0);
}

void check_outside_requests(Services& services) {
  if (services.stop.ending) return;
  Platform& platform = services.platform;
  // The signal goes first: if a close request is also present, the status is still 128 plus the
  // signal, not 0.
  if (const int signal = platform.termination_signal(); signal != 0) {
    services.stop.ending = true;
    give_back_display_and_console(services);
    end_process(platform, 128 + signal);
  }
  if (platform.close_requested()) end_program(services);
}

void out_of_memory_stop(Platform& platform, Services* services) {
  // Without services, or before the start, nothing was taken and nothing is given back. The line
  // then goes straight to the platform, as the graphics screen is gone by now.
  if (services != nullptr && services->stop.started) {
    services->stop.ending = true;
    give_back_display_and_console(*services);
  }
  platform.write_stdout(kOutOfMemoryLine);
  end_process(platform, kOutOfMemoryStatus);
}

}  // namespace quombel
