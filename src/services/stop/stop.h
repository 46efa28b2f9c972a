#pragma once
// The ways a run ends, each giving the display and the console back before
// the process ends: the normal end (status 0) and the window's close, which
// ends the same way; a numbered error (its number); the break key (130); a
// termination signal (128 + its number); and memory that cannot be had (7).
// A display lost under the program is the one end that is the backend's own
// (see Platform::keep_last_words).

#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

#include "services/services.h"
#include "services/stop/error_numbers.h"
#include "services/stop/location.h"

namespace quombel {

// Exit statuses: 0 for the normal end, the error number for an error stop.
inline constexpr int kBreakStatus = 130;
inline constexpr int kOutOfMemoryStatus = 7;

// Message of an error number: "Overflow" for 6, "Unprintable error" for one
// without a text. Line input shows it for a refused entry, too.
std::string error_message(std::uint8_t number);

// "Overflow in module QUOMBEL  at address ABCD:0123".
std::string error_line(std::uint8_t number, ErrorLocation location);

// Asks the platform how the run meets its user (StopState) and turns the
// interrupt-key checking off. Called
// once, before the demonstration's first step.
void start_stop_service(Services& services);

void register_screen_restore(Services& services, std::function<void()> action);
void register_console_output(Services& services, std::function<void(std::uint8_t)> output);

// CR LF, the error line, CR LF, then the ending sequence. Status: the number.
[[noreturn]] void error_stop(Services& services, std::uint8_t number, ErrorLocation location);

// Convenience for the services: the location of the demonstration's call.
[[noreturn]] inline void error_stop(Services& services, std::uint8_t number,
                                    const std::source_location& site) {
  error_stop(services, number, location_of(services.stop, site));
}

// Discards waiting presses, writes "*Break*", then the ending sequence. Status 130.
[[noreturn]] void break_stop(Services& services);

// The normal end: writes nothing, no key wait. Status 0.
[[noreturn]] void end_program(Services& services);

// Acts on what the platform has been asked from outside: a closed window ends
// the program normally; a termination signal gives the display and the
// console back and ends with status 128 + the signal's number. Does nothing
// while neither has happened, or once the ending sequence is under way.
void check_outside_requests(Services& services);

// The line written when memory cannot be had, to standard output.
inline constexpr std::string_view kOutOfMemoryLine = "\r\nOut of memory\r\n";

// When memory cannot be had: gives the display and the console back if the run
// had taken them, then writes kOutOfMemoryLine. Status 7.
[[noreturn]] void out_of_memory_stop(Platform& platform, Services* services = nullptr);

}  // namespace quombel
