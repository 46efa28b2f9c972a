#include "platform/web/dom_keys.h"

#include <array>
#include <utility>

#include "platform/font/utf8.h"
#include "platform/font/utf8_cp437.h"
#include "platform/keys/key_down.h"

namespace quombel {

namespace {

// The codes of the main block's keys and their unshifted US characters.
constexpr std::array<std::pair<std::string_view, char>, 12> kPunctuationKeys = {{
    {"Minus", '-'},
    {"Equal", '='},
    {"BracketLeft", '['},
    {"BracketRight", ']'},
    {"Backslash", '\\'},
    {"Semicolon", ';'},
    {"Quote", '\''},
    {"Backquote", '`'},
    {"Comma", ','},
    {"Period", '.'},
    {"Slash", '/'},
    {"Space", ' '},
}};

constexpr std::array<std::pair<std::string_view, CursorKey>, 10> kCursorKeys = {{
    {"Home", CursorKey::home},
    {"ArrowUp", CursorKey::up},
    {"PageUp", CursorKey::page_up},
    {"ArrowLeft", CursorKey::left},
    {"ArrowRight", CursorKey::right},
    {"End", CursorKey::end},
    {"ArrowDown", CursorKey::down},
    {"PageDown", CursorKey::page_down},
    {"Insert", CursorKey::insert},
    {"Delete", CursorKey::del},
}};

constexpr std::array<std::pair<std::string_view, PcKeyKind>, 13> kNamedKeys = {{
    {"NumpadDivide", PcKeyKind::keypad_divide},
    {"NumpadMultiply", PcKeyKind::keypad_multiply},
    {"NumpadSubtract", PcKeyKind::keypad_minus},
    {"NumpadAdd", PcKeyKind::keypad_plus},
    {"Enter", PcKeyKind::enter},
    {"NumpadEnter", PcKeyKind::keypad_enter},
    {"Escape", PcKeyKind::escape},
    {"Backspace", PcKeyKind::backspace},
    {"Tab", PcKeyKind::tab},
    {"PrintScreen", PcKeyKind::print_screen},
    {"Pause", PcKeyKind::pause},
    {"CapsLock", PcKeyKind::modifier},
    {"NumLock", PcKeyKind::modifier},
}};

constexpr std::array<std::string_view, 6> kModifierPrefixes = {"Shift", "Control", "Alt",
                                                               "Meta",  "OS",      "ScrollLock"};

// The US character of a typing key's place; 0 for a key outside the main block.
char us_character_at(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return static_cast<char>(code[3] - 'A' + 'a');
  }
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
    return code[5];
  }
  for (const auto& [name, character] : kPunctuationKeys) {
    if (name == code) return character;
  }
  return 0;
}

// The one character of text, or nothing when text is a key's name or empty.
std::optional<char32_t> single_character(std::string_view text) {
  Utf8Decoder decoder;
  std::optional<char32_t> character;
  int count = 0;
  for (const char c : text) {
    feed_utf8_byte(decoder, static_cast<std::uint8_t>(c), [&](char32_t got) {
      character = got;
      ++count;
    });
  }
  if (count != 1 || decoder.needed != 0 || character == kReplacementCharacter) return std::nullopt;
  return character;
}

// What a key of the page is on a PC keyboard.
PcKey pc_key_of(const DomKeyDown& event) {
  const std::string_view code = event.code;
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    int number = 0;
    for (const char digit : code.substr(1)) {
      number = digit >= '0' && digit <= '9' ? number * 10 + (digit - '0') : -1000;
    }
    if (number >= 1 && number <= 12) return PcKey{PcKeyKind::function, number};
  }
  for (const auto& [name, cursor] : kCursorKeys) {
    if (name == code) return PcKey{PcKeyKind::cursor, 0, cursor};
  }
  if (code == "NumpadDecimal") return PcKey{PcKeyKind::keypad_point};
  if (code.size() == 7 && code.starts_with("Numpad") && code[6] >= '0' && code[6] <= '9') {
    return PcKey{PcKeyKind::keypad_digit, code[6] - '0'};
  }
  for (const auto& [name, kind] : kNamedKeys) {
    if (name == code) return PcKey{kind};
  }
  for (const std::string_view prefix : kModifierPrefixes) {
    if (code.starts_with(prefix)) return PcKey{PcKeyKind::modifier};
  }
  // The key the layout names: the page gives it shifted, so a letter is made small.
  char32_t layout_character = single_character(event.key).value_or(0);
  if (layout_character >= 'A' && layout_character <= 'Z') layout_character += 'a' - 'A';
  PcKey key{PcKeyKind::typing};
  key.main_block = main_block_key(layout_character, us_character_at(code));
  return key;
}

}  // namespace

std::optional<DomKeyDown> parse_dom_key_record(std::string_view record) {
  if (record.empty()) return std::nullopt;
  const auto flags = static_cast<std::uint8_t>(record[0]);
  record.remove_prefix(1);
  const std::size_t newline = record.find('\n');
  if (newline == std::string_view::npos || flags > 15) return std::nullopt;
  DomKeyDown event;
  event.code = record.substr(0, newline);
  event.key = record.substr(newline + 1);
  event.shift = (flags & kDomShift) != 0;
  event.ctrl = (flags & kDomCtrl) != 0;
  event.alt = (flags & kDomAlt) != 0;
  event.alt_graph = (flags & kDomAltGraph) != 0;
  return event;
}

void read_dom_key(const DomKeyDown& event, std::deque<KeyPress>& queue) {
  // AltGr is the layout's: the character it makes comes as the key's text.
  const PcModifiers held{event.shift, event.ctrl && !event.alt_graph,
                         event.alt && !event.alt_graph};
  const PcKey key = pc_key_of(event);
  // NumLock as the key shows it: a keypad key that typed its character had
  // NumLock on, unless Shift turned it round.
  const bool keypad = key.kind == PcKeyKind::keypad_digit || key.kind == PcKeyKind::keypad_point;
  const bool num_lock = keypad && single_character(event.key).has_value() != event.shift;
  // The page tells Alt from AltGr itself, so Alt is never AltGr's right Alt here.
  const KeyDownOutcome outcome = pc_key_down(key, held, true, num_lock);
  if (outcome.press) queue.push_back(*outcome.press);
  if (outcome.text != FollowingText::keep) return;
  // The layout's character, when the key typed one (not a name like "Enter").
  if (!single_character(event.key)) return;
  for (const std::uint8_t code : cp437_from_utf8(event.key)) queue.push_back(KeyPress{code, 0});
}

}  // namespace quombel
