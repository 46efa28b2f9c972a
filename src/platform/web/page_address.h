#pragma once
// What the page's address asks of a run, after its '#': items joined by '&',
// each percent-encoded UTF-8. "answers=LIST" and "time=HH:MM:SS.CC" are the
// options --answers and --time, with their meaning and checks; "saver" is the
// screen-saver mode. The answers' list is split at its commas before its
// entries are decoded, so that an escaped comma (%2C) or control character
// stays in its entry, and each character must be one of code page 437's.

#include <string>
#include <string_view>
#include <vector>

#include "platform/command_words.h"
#include "platform/platform.h"

namespace quombel {

struct PageRequest {
  CommandLine line;
  bool saver = false;
};

// The part after '#' (without it); an unknown item, a value where none is
// taken, a malformed escape or an answer outside code page 437 is the line's
// complaint, which shows the item decoded.
PageRequest read_page_address(std::string_view fragment);

// The address part that names a run: its answers, each as it was typed and
// percent-encoded where a character would break the list or the address
// (a comma, a control character as its own code), and the time of day it
// was seeded with.
std::string replay_fragment(const std::vector<std::string>& answers, const TimeOfDay& time);

}  // namespace quombel
