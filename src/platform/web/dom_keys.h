#pragma once
// The page's key downs as PC key presses, through the key tables every
// keyboard backend shares. A browser's key down names the key's place
// (event.code), what the layout made of it with the modifiers held
// (event.key: a character, or a name such as "Home") and the modifiers.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace quombel {

struct DomKeyDown {
  std::string code;  // "KeyA", "Digit1", "Numpad7", "F1", "ArrowUp", ...
  std::string key;   // "a", "A", "7", "Home", "Enter", "é", ...
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool alt_graph = false;  // AltGr: the layout's third level, never Alt
};

// The record the page's script writes for a key down: one byte of modifier
// bits, then code, a newline and key (UTF-8).
inline constexpr std::uint8_t kDomShift = 1;
inline constexpr std::uint8_t kDomCtrl = 2;
inline constexpr std::uint8_t kDomAlt = 4;
inline constexpr std::uint8_t kDomAltGraph = 8;

// Nothing when the record is malformed.
std::optional<DomKeyDown> parse_dom_key_record(std::string_view record);

// Queues the presses a key down stands for: none, one, or the code page 437
// character the layout typed.
void read_dom_key(const DomKeyDown& event, std::deque<KeyPress>& queue);

}  // namespace quombel
