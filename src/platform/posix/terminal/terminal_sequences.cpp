#include "platform/posix/terminal/terminal_sequences.h"

#include "platform/keys/pc_keys.h"
#include "platform/pc_scan_codes.h"

namespace quombel {

namespace {

// xterm's modifier parameter: 1 plus the sum of 1 Shift, 2 Alt, 4 Ctrl, 8 Meta.
PcModifiers xterm_modifiers(int parameter) {
  const int bits = parameter >= 2 ? parameter - 1 : 0;
  return PcModifiers{(bits & 1) != 0, (bits & 4) != 0, (bits & (2 | 8)) != 0};
}

// The shifted characters of a US keyboard's main block, and the keys they are on.
constexpr std::string_view kShifted = "!@#$%^&*()_+{}|:\"<>?~";
constexpr std::string_view kUnshifted = "1234567890-=[]\\;',./`";

std::optional<CursorKey> cursor_final(char final) {
  switch (final) {
    case 'A':
      return CursorKey::up;
    case 'B':
      return CursorKey::down;
    case 'C':
      return CursorKey::right;
    case 'D':
      return CursorKey::left;
    case 'H':
      return CursorKey::home;
    case 'F':
      return CursorKey::end;
    default:
      return std::nullopt;
  }
}

// F1 to F4 as xterm sends them: ESC O P to S, or ESC [ 1 ; m P to S.
int function_final(char final) {
  return final >= 'P' && final <= 'S' ? final - 'P' + 1 : 0;
}

// The vt keys, ESC [ n ~: cursor keys and function keys by their number n.
// The Linux console sends Shift+F1 to Shift+F8 as the vt keys F13 to F20.
struct VtKey {
  int number;
  std::optional<CursorKey> cursor;
  int function;
  bool shifted;
};
constexpr VtKey kVtKeys[] = {
    {1, CursorKey::home, 0, false},    {2, CursorKey::insert, 0, false},
    {3, CursorKey::del, 0, false},     {4, CursorKey::end, 0, false},
    {5, CursorKey::page_up, 0, false}, {6, CursorKey::page_down, 0, false},
    {7, CursorKey::home, 0, false},    {8, CursorKey::end, 0, false},
    {11, std::nullopt, 1, false},      {12, std::nullopt, 2, false},
    {13, std::nullopt, 3, false},      {14, std::nullopt, 4, false},
    {15, std::nullopt, 5, false},      {17, std::nullopt, 6, false},
    {18, std::nullopt, 7, false},      {19, std::nullopt, 8, false},
    {20, std::nullopt, 9, false},      {21, std::nullopt, 10, false},
    {23, std::nullopt, 11, false},     {24, std::nullopt, 12, false},
    {25, std::nullopt, 1, true},       {26, std::nullopt, 2, true},
    {28, std::nullopt, 3, true},       {29, std::nullopt, 4, true},
    {31, std::nullopt, 5, true},       {32, std::nullopt, 6, true},
    {33, std::nullopt, 7, true},       {34, std::nullopt, 8, true},
};

std::optional<KeyPress> vt_key(int number, PcModifiers modifiers) {
  for (const VtKey& key : kVtKeys) {
    if (key.number != number) continue;
    if (key.cursor) return cursor_key_press(*key.cursor, modifiers);
    modifiers.shift = modifiers.shift || key.shifted;
    return function_key_press(key.function, modifiers);
  }
  return std::nullopt;
}

// The keypad in application mode, ESC O and a letter: what the key types.
std::optional<KeyPress> keypad_application_key(char final) {
  if (final >= 'p' && final <= 'y')
    return KeyPress{static_cast<std::uint8_t>('0' + final - 'p'), 0};
  switch (final) {
    case 'M':
      return kEnterPress;
    case 'j':
      return KeyPress{'*', 0};
    case 'k':
      return KeyPress{'+', 0};
    case 'l':
      return KeyPress{',', 0};
    case 'm':
      return KeyPress{'-', 0};
    case 'n':
      return KeyPress{'.', 0};
    case 'o':
      return KeyPress{'/', 0};
    case 'X':
      return KeyPress{'=', 0};
    default:
      return std::nullopt;
  }
}

// rxvt's modified arrows, ESC [ a to d and ESC O a to d.
KeyPress rxvt_arrow(char final, PcModifiers modifiers) {
  constexpr CursorKey kArrows[] = {CursorKey::up, CursorKey::down, CursorKey::right,
                                   CursorKey::left};
  return cursor_key_press(kArrows[final - 'a'], modifiers);
}

struct ControlSequence {
  char introducer = 0;       // '[' or 'O'
  std::vector<int> numbers;  // the parameters; -1 where one is left out
  bool unusual = false;      // private markers or intermediate bytes: no key of ours
  char final = 0;
};

ControlSequence split_sequence(std::string_view sequence) {
  ControlSequence parts;
  parts.introducer = sequence[1];
  parts.final = sequence.back();
  int number = -1;
  for (const char c : sequence.substr(2, sequence.size() - 3)) {
    if (c >= '0' && c <= '9') {
      number = (number < 0 ? 0 : number) * 10 + (c - '0');
      if (number > 9999) number = 9999;
    } else if (c == ';') {
      parts.numbers.push_back(number);
      number = -1;
    } else {
      parts.unusual = true;
    }
  }
  parts.numbers.push_back(number);
  if (parts.numbers.size() == 1 && parts.numbers[0] < 0) parts.numbers.clear();
  return parts;
}

std::optional<KeyPress> decode_sequence(const ControlSequence& s) {
  if (s.unusual) return std::nullopt;
  const int first = s.numbers.empty() ? -1 : s.numbers[0];
  const int second = s.numbers.size() >= 2 ? s.numbers[1] : -1;
  const std::optional<CursorKey> cursor = cursor_final(s.final);
  const int function = function_final(s.final);

  if (s.introducer == 'O') {
    // Modified forms seen in the wild: ESC O m P and ESC O 1 ; m P.
    const PcModifiers modifiers = xterm_modifiers(s.numbers.size() >= 2 ? second : first);
    if (cursor) return cursor_key_press(*cursor, modifiers);
    if (function != 0) return function_key_press(function, modifiers);
    if (s.final >= 'a' && s.final <= 'd') {  // rxvt's Ctrl+arrows
      return rxvt_arrow(s.final, PcModifiers{false, true, false});
    }
    if (s.numbers.empty()) return keypad_application_key(s.final);
    return std::nullopt;
  }

  if ((cursor || function != 0) && (first == -1 || first == 1)) {
    const PcModifiers modifiers = xterm_modifiers(second);
    if (cursor) return cursor_key_press(*cursor, modifiers);
    return function_key_press(function, modifiers);
  }
  switch (s.final) {
    case 'Z':
      return kShiftTabPress;
    case '~':
      return vt_key(first, xterm_modifiers(second));
    case '^':  // rxvt: Ctrl
      return vt_key(first, PcModifiers{false, true, false});
    case '$':  // rxvt: Shift
      return vt_key(first, PcModifiers{true, false, false});
    case '@':  // rxvt: Ctrl+Shift
      return vt_key(first, PcModifiers{true, true, false});
    case 'a':  // rxvt's Shift+arrows
    case 'b':
    case 'c':
    case 'd':
      return rxvt_arrow(s.final, PcModifiers{true, false, false});
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<KeyPress> alt_for_byte(std::uint8_t byte) {
  switch (byte) {
    case 27:
      return extended_press(kScanAltEsc);
    case 127:
    case 8:
      return extended_press(kScanAltBackspace);
    case '\r':
      return extended_press(kScanAltEnter);
    case '\t':
      return extended_press(kScanAltTab);
    default:
      break;
  }
  if (byte < 0x20 || byte > 0x7E) return std::nullopt;
  char key = static_cast<char>(byte);
  if (const std::size_t at = kShifted.find(key); at != std::string_view::npos) key = kUnshifted[at];
  return alt_char_press(key);
}

std::optional<KeyPress> alt_form(KeyPress press) {
  if (press == kShiftTabPress) return alt_for_byte('\t');  // Alt+Tab, Shift or not
  constexpr PcModifiers kAlt{false, false, true};
  // The forms a key's sequence gives it without Alt, and Alt already.
  constexpr PcModifiers kForms[] = {{}, {true, false, false}, {false, true, false}, kAlt};
  constexpr CursorKey kCursorKeys[] = {
      CursorKey::home, CursorKey::up,   CursorKey::page_up,   CursorKey::left,   CursorKey::right,
      CursorKey::end,  CursorKey::down, CursorKey::page_down, CursorKey::insert, CursorKey::del,
  };
  for (const PcModifiers& form : kForms) {
    for (const CursorKey key : kCursorKeys) {
      if (cursor_key_press(key, form) == press) return cursor_key_press(key, kAlt);
    }
    for (int number = 1; number <= 12; ++number) {
      if (function_key_press(number, form) == press) return function_key_press(number, kAlt);
    }
  }
  return std::nullopt;
}

std::optional<KeyPress> control_sequence_key(std::string_view sequence) {
  return decode_sequence(split_sequence(sequence));
}

std::vector<KeySequence> fallback_key_sequences() {
  std::vector<KeySequence> sequences;
  for (int n = 1; n <= 5; ++n) {  // the Linux console's F1 to F5
    sequences.push_back({std::string("\x1b[[") + static_cast<char>('A' + n - 1),
                         *function_key_press(n, PcModifiers{})});
  }
  return sequences;
}

}  // namespace quombel
