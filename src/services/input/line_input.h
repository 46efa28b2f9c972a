#pragma once
// Prompted input of one number, with the full line editor on the graphics screen.

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "services/numbers/single.h"
#include "services/services.h"

namespace quombel {

struct LineEntry {
  std::string text;         // up to 255 codes, any of 1 to 255
  std::uint8_t cursor = 0;  // 0 to text.size()
  bool insert_mode = false;
  std::string run;  // typed but not yet placed, up to 16
  bool done = false;
};

inline constexpr std::size_t kEntryLimit = 255;
inline constexpr std::size_t kRunLimit = 16;

// A short beep; nothing drawn.
void ring_bell(Services& services);

// Runs the line editor from the text cursor and answers the entry's text.
// Ctrl+C and Ctrl+Break end in break_stop; the end of a non-console input
// in error 62.
std::string edit_line(Services& services,
                      std::source_location site = std::source_location::current());

// Writes the prompt, reads an entry and answers its value; asks again with
// "Redo from start" until the entry is one number. entries, when given, gets
// each entry as it was typed, the rejected ones too, in order (the web page's
// link to the run names them all, so that typing them again replays it).
Single input_number(Services& services, std::string_view prompt,
                    std::vector<std::string>* entries = nullptr,
                    std::source_location site = std::source_location::current());

}  // namespace quombel
