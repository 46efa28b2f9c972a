#pragma once
// What the command line and the environment ask of a run: where the picture
// goes, and answers to type into the dialogue. Reading the words is the
// platform's (GNU style); their meaning is here, with no system call.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_words.h"
#include "platform/platform.h"
#include "platform/window_kind.h"

namespace quombel {

struct Options {
  WindowPlacement placement;         // the root window for a saver's with host 0
  std::vector<std::string> answers;  // entries to type, in order
  std::optional<TimeOfDay> time;     // seeds the generator instead of the clock
  std::string record;                // the file to record what is shown into; none when empty
};

// The screen saver's answers: small circles, all colours, a long idle delay
// (about 20 ms) that keeps the processor mostly idle, and the busiest rules.
inline constexpr std::string_view kSaverAnswers[4] = {"0.02", "0", "2000", "0"};

// Either a run with these options, or an end at once with this status and
// text: the help or the version on standard output (0), or a complaint and
// the usage hint on standard error (2). A run may have notes for standard
// error too (a warning about the environment), to be written when it ends,
// as the terminal it blanks would hide them until then.
struct OptionsOutcome {
  bool run = false;
  bool help = false;  // out is usage_text()
  int status = 0;
  std::string out;
  std::string err;
  std::string notes;
  Options options;
};

OptionsOutcome decide_options(const CommandLine& line);

// "0x1C00005" or "29360133": a window's X id, hexadecimal with 0x or
// decimal, from 1 to 2^32 - 1; nothing for anything else.
std::optional<unsigned long> parse_window_id(std::string_view text);

// "10:25:34.69", "9:05:00" or "23:59:59.5": hours 0 to 23 in one or two
// digits, minutes and seconds 0 to 59 in two, then optionally a point and one
// or two digits of a fraction of a second ("5" is 50 hundredths); nothing for
// anything else.
std::optional<TimeOfDay> parse_time_of_day(std::string_view text);

// The entries the dialogue is to be typed: the given answers, then in screen
// saver mode the default answers to each question the given ones leave open.
std::vector<std::string> entries_to_type(const Options& options);

std::string usage_text();
// The Windows program's help: its screen saver's words in place of X's options.
std::string windows_usage_text();
std::string version_text();

}  // namespace quombel
