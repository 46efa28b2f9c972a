#include "platform/win32/win32_keys.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace quombel {

namespace {

// The key of a US keyboard at this scan code (set 1), for the keys of the main block.
char us_character_at(unsigned scan) {
  constexpr std::string_view kRows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`",
                                        "\\zxcvbnm,./"};
  constexpr unsigned kFirstScans[] = {0x02, 0x10, 0x1E, 0x2B};
  for (int row = 0; row < 4; ++row) {
    if (scan >= kFirstScans[row] && scan < kFirstScans[row] + kRows[row].size()) {
      return kRows[row][scan - kFirstScans[row]];
    }
  }
  return scan == 0x39 ? ' ' : 0;
}

char32_t lower(char32_t c) {
  return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

std::optional<CursorKey> cursor_key_of(unsigned virtual_key) {
  switch (virtual_key) {
    case VK_HOME:
      return CursorKey::home;
    case VK_UP:
      return CursorKey::up;
    case VK_PRIOR:
      return CursorKey::page_up;
    case VK_LEFT:
      return CursorKey::left;
    case VK_RIGHT:
      return CursorKey::right;
    case VK_END:
      return CursorKey::end;
    case VK_DOWN:
      return CursorKey::down;
    case VK_NEXT:
      return CursorKey::page_down;
    case VK_INSERT:
      return CursorKey::insert;
    case VK_DELETE:
      return CursorKey::del;
    default:
      return std::nullopt;
  }
}

// The keypad's digit keys by their scan codes, which the grey cursor keys
// share with the extended bit set; 10 is the point.
std::optional<int> keypad_number(const Win32Key& key) {
  constexpr unsigned kScans[] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x53};
  if (key.extended) return std::nullopt;
  for (int number = 0; number <= 10; ++number) {
    if (kScans[number] == key.scan) return number;
  }
  return std::nullopt;
}

bool is_modifier_key(unsigned virtual_key) {
  switch (virtual_key) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

// The keys that are one of a kind.
struct NamedKey {
  unsigned virtual_key;
  PcKeyKind kind;
};
constexpr NamedKey kNamedKeys[] = {
    {VK_DIVIDE, PcKeyKind::keypad_divide},
    {VK_MULTIPLY, PcKeyKind::keypad_multiply},
    {VK_SUBTRACT, PcKeyKind::keypad_minus},
    {VK_ADD, PcKeyKind::keypad_plus},
    {VK_ESCAPE, PcKeyKind::escape},
    {VK_BACK, PcKeyKind::backspace},
    {VK_TAB, PcKeyKind::tab},
    {VK_SNAPSHOT, PcKeyKind::print_screen},
    {VK_PAUSE, PcKeyKind::pause},
    {VK_CANCEL, PcKeyKind::pause},  // Ctrl+Pause, as Windows names it
};

bool is_keypad_virtual_key(unsigned virtual_key) {
  return (virtual_key >= VK_NUMPAD0 && virtual_key <= VK_NUMPAD9) || virtual_key == VK_DECIMAL;
}

PcKey pc_key(const Win32Key& key) {
  const unsigned vk = key.virtual_key;
  if (is_modifier_key(vk)) return PcKey{PcKeyKind::modifier};
  if (vk >= VK_F1 && vk <= VK_F12)
    return PcKey{PcKeyKind::function, 1 + static_cast<int>(vk - VK_F1)};
  if (const std::optional<int> number = keypad_number(key);
      number && (is_keypad_virtual_key(vk) || vk == VK_CLEAR || cursor_key_of(vk))) {
    if (*number == 10) return PcKey{PcKeyKind::keypad_point};
    return PcKey{PcKeyKind::keypad_digit, *number};
  }
  if (const std::optional<CursorKey> cursor = cursor_key_of(vk)) {
    return PcKey{PcKeyKind::cursor, 0, *cursor};
  }
  if (vk == VK_RETURN) return PcKey{key.extended ? PcKeyKind::keypad_enter : PcKeyKind::enter};
  for (const NamedKey& named : kNamedKeys) {
    if (named.virtual_key == vk) return PcKey{named.kind};
  }
  PcKey typing{PcKeyKind::typing};
  typing.main_block = main_block_key(lower(key.layout_character), us_character_at(key.scan));
  return typing;
}

// One character's UTF-16 units as UTF-8.
std::string utf8_of(const wchar_t* units, int count) {
  char text[8] = {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, units, count, text, sizeof text, nullptr, nullptr);
  return std::string(text, size > 0 ? static_cast<std::size_t>(size) : 0);
}

}  // namespace

KeyDownOutcome translate_win32_key(const Win32Key& key, const Win32Modifiers& modifiers) {
  PcModifiers held{modifiers.shift, modifiers.ctrl, modifiers.alt};
  const PcKey pc = pc_key(key);
  // With NumLock on, Windows itself turns the keypad round for Shift, and
  // hides the Shift: a keypad key that comes as a cursor key had it held.
  const bool keypad = pc.kind == PcKeyKind::keypad_digit || pc.kind == PcKeyKind::keypad_point;
  if (keypad && modifiers.num_lock && !is_keypad_virtual_key(key.virtual_key)) held.shift = true;
  // AltGr comes as right Alt with a Ctrl that Windows adds: right Alt alone,
  // whose character decides, as on the desktop. (Ctrl with Alt gives the Alt
  // code anyway, so a real Ctrl there changes nothing.)
  if (pc.kind == PcKeyKind::typing && held.alt && held.ctrl && !modifiers.left_alt) {
    held.ctrl = false;
  }
  return pc_key_down(pc, held, modifiers.left_alt, modifiers.num_lock);
}

void settle_win32_keys(Win32KeyReader& reader, std::deque<KeyPress>& queue) {
  settle_key_text(reader.text, queue);
}

void read_win32_key_down(Win32KeyReader& reader, const Win32Key& key,
                         const Win32Modifiers& modifiers, std::deque<KeyPress>& queue) {
  reader.high_surrogate = 0;
  read_key_down(reader.text, translate_win32_key(key, modifiers), lower(key.layout_character),
                queue);
}

void read_win32_character(Win32KeyReader& reader, char16_t unit, std::deque<KeyPress>& queue) {
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    reader.high_surrogate = unit;
    return;
  }
  const wchar_t pair[2] = {static_cast<wchar_t>(reader.high_surrogate), static_cast<wchar_t>(unit)};
  const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
  reader.high_surrogate = 0;
  if (low && pair[0] == 0) return;  // half a character
  read_key_text(reader.text, low ? utf8_of(pair, 2) : utf8_of(pair + 1, 1), queue);
}

}  // namespace quombel
