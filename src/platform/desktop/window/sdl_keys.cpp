#include "platform/desktop/window/sdl_keys.h"

#include <string_view>

#include "platform/keys/pc_keys.h"
#include "platform/font/utf8_cp437.h"

namespace quombel {

namespace {

// The keys of the main block by their unshifted character on a US keyboard.
constexpr std::string_view kMainBlockCharacters =
    "abcdefghijklmnopqrstuvwxyz1234567890-=[]\\;',./` ";

bool is_main_block_character(SDL_Keycode keycode) {
  return keycode > 0 && keycode < 128 &&
         kMainBlockCharacters.find(static_cast<char>(keycode)) != std::string_view::npos;
}

char us_character_at(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<char>('1' + (scancode - SDL_SCANCODE_1));
  }
  switch (scancode) {
    case SDL_SCANCODE_0:
      return '0';
    case SDL_SCANCODE_MINUS:
      return '-';
    case SDL_SCANCODE_EQUALS:
      return '=';
    case SDL_SCANCODE_LEFTBRACKET:
      return '[';
    case SDL_SCANCODE_RIGHTBRACKET:
      return ']';
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
      return '\\';
    case SDL_SCANCODE_SEMICOLON:
      return ';';
    case SDL_SCANCODE_APOSTROPHE:
      return '\'';
    case SDL_SCANCODE_GRAVE:
      return '`';
    case SDL_SCANCODE_COMMA:
      return ',';
    case SDL_SCANCODE_PERIOD:
      return '.';
    case SDL_SCANCODE_SLASH:
      return '/';
    case SDL_SCANCODE_SPACE:
      return ' ';
    default:
      return 0;
  }
}

// The key of the main block that Ctrl and Alt combine with: the one the
// layout names, when it names a key a US keyboard has (so Ctrl+A is the key
// marked A on any Latin layout), else the key at that place on a US keyboard
// (so Cyrillic or Greek layouts still have Ctrl+letters).
char main_block_key(SDL_Scancode scancode, SDL_Keycode keycode) {
  if (is_main_block_character(keycode)) return static_cast<char>(keycode);
  return us_character_at(scancode);
}

std::optional<CursorKey> grey_cursor_key(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_HOME:
      return CursorKey::home;
    case SDL_SCANCODE_UP:
      return CursorKey::up;
    case SDL_SCANCODE_PAGEUP:
      return CursorKey::page_up;
    case SDL_SCANCODE_LEFT:
      return CursorKey::left;
    case SDL_SCANCODE_RIGHT:
      return CursorKey::right;
    case SDL_SCANCODE_END:
      return CursorKey::end;
    case SDL_SCANCODE_DOWN:
      return CursorKey::down;
    case SDL_SCANCODE_PAGEDOWN:
      return CursorKey::page_down;
    case SDL_SCANCODE_INSERT:
      return CursorKey::insert;
    case SDL_SCANCODE_DELETE:
      return CursorKey::del;
    default:
      return std::nullopt;
  }
}

bool is_keypad_digit_or_point(SDL_Scancode scancode) {
  return (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) ||
         scancode == SDL_SCANCODE_KP_PERIOD;
}

// What a keypad digit or point key types.
std::uint8_t keypad_character(SDL_Scancode scancode) {
  if (scancode == SDL_SCANCODE_KP_PERIOD) return '.';
  if (scancode == SDL_SCANCODE_KP_0) return '0';
  return static_cast<std::uint8_t>('1' + (scancode - SDL_SCANCODE_KP_1));
}

// The cursor key a keypad key stands for with NumLock off; the keypad 5 has none.
std::optional<CursorKey> keypad_cursor_key(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_KP_7:
      return CursorKey::home;
    case SDL_SCANCODE_KP_8:
      return CursorKey::up;
    case SDL_SCANCODE_KP_9:
      return CursorKey::page_up;
    case SDL_SCANCODE_KP_4:
      return CursorKey::left;
    case SDL_SCANCODE_KP_6:
      return CursorKey::right;
    case SDL_SCANCODE_KP_1:
      return CursorKey::end;
    case SDL_SCANCODE_KP_2:
      return CursorKey::down;
    case SDL_SCANCODE_KP_3:
      return CursorKey::page_down;
    case SDL_SCANCODE_KP_0:
      return CursorKey::insert;
    case SDL_SCANCODE_KP_PERIOD:
      return CursorKey::del;
    default:
      return std::nullopt;
  }
}

bool is_modifier_key(SDL_Scancode scancode) {
  return (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) ||
         scancode == SDL_SCANCODE_MODE || scancode == SDL_SCANCODE_CAPSLOCK ||
         scancode == SDL_SCANCODE_NUMLOCKCLEAR || scancode == SDL_SCANCODE_SCROLLLOCK;
}

// The keypad's operator keys: their Alt and Ctrl codes; plain, they type.
struct KeypadOperator {
  SDL_Scancode scancode;
  int alt_scan;
  int ctrl_scan;
};
constexpr KeypadOperator kKeypadOperators[] = {
    {SDL_SCANCODE_KP_DIVIDE, 164, 149},
    {SDL_SCANCODE_KP_MULTIPLY, 55, 150},
    {SDL_SCANCODE_KP_MINUS, 74, 142},
    {SDL_SCANCODE_KP_PLUS, 78, 144},
};

}  // namespace

SdlKeyOutcome translate_sdl_key(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers) {
  const PcModifiers held{(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0,
                         (modifiers & KMOD_ALT) != 0};
  const bool num_lock = (modifiers & KMOD_NUM) != 0;
  // With Ctrl or Alt held the key down alone decides, even when it stands for
  // nothing; otherwise any text that comes is what the key typed.
  const FollowingText text = held.ctrl || held.alt ? FollowingText::drop : FollowingText::keep;

  if (is_modifier_key(scancode)) return SdlKeyOutcome{std::nullopt, FollowingText::unchanged};
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return SdlKeyOutcome{function_key_press(1 + (scancode - SDL_SCANCODE_F1), held), text};
  }
  if (const std::optional<CursorKey> key = grey_cursor_key(scancode)) {
    return SdlKeyOutcome{cursor_key_press(*key, held), text};
  }
  if (is_keypad_digit_or_point(scancode)) {
    // Alt with the keypad digits composes a character code on a PC; that is not offered.
    if (held.alt) return SdlKeyOutcome{std::nullopt, text};
    // Shift turns NumLock round for the keypad, as on a PC. With NumLock on the
    // digits come as text; Shift over NumLock off gives no text, so the key
    // down stands for its character, and any text that still comes is dropped.
    if (!held.ctrl && num_lock != held.shift) {
      if (num_lock) return SdlKeyOutcome{std::nullopt, text};
      return SdlKeyOutcome{KeyPress{keypad_character(scancode), 0}, FollowingText::drop};
    }
    const std::optional<CursorKey> key = keypad_cursor_key(scancode);
    if (!key) return SdlKeyOutcome{std::nullopt, text};
    return SdlKeyOutcome{cursor_key_press(*key, held), text};
  }
  for (const KeypadOperator& op : kKeypadOperators) {
    if (op.scancode != scancode) continue;
    if (held.alt) return SdlKeyOutcome{extended_press(op.alt_scan), text};
    if (held.ctrl) return SdlKeyOutcome{extended_press(op.ctrl_scan), text};
    return SdlKeyOutcome{std::nullopt, text};
  }
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_RETURN2:
      if (held.alt)
        return SdlKeyOutcome{extended_press(scancode == SDL_SCANCODE_KP_ENTER ? 166 : 28), text};
      return SdlKeyOutcome{held.ctrl ? KeyPress{10, 0} : kEnterPress, text};
    case SDL_SCANCODE_ESCAPE:
      return SdlKeyOutcome{held.alt ? extended_press(1) : kEscPress, text};
    case SDL_SCANCODE_BACKSPACE:
      if (held.alt) return SdlKeyOutcome{extended_press(14), text};
      return SdlKeyOutcome{held.ctrl ? KeyPress{127, 0} : kBackspacePress, text};
    case SDL_SCANCODE_TAB:
      if (held.alt) return SdlKeyOutcome{extended_press(165), text};
      if (held.ctrl) return SdlKeyOutcome{extended_press(148), text};
      return SdlKeyOutcome{held.shift ? kShiftTabPress : kTabPress, text};
    case SDL_SCANCODE_PRINTSCREEN:
      if (held.ctrl && !held.alt) return SdlKeyOutcome{extended_press(114), text};
      return SdlKeyOutcome{std::nullopt, text};
    case SDL_SCANCODE_PAUSE:
      if (held.ctrl && !held.alt) return SdlKeyOutcome{kCtrlBreakPress, text};
      return SdlKeyOutcome{std::nullopt, text};
    default:
      break;
  }
  if (!held.ctrl && !held.alt) return SdlKeyOutcome{std::nullopt, text};
  const char key = main_block_key(scancode, keycode);
  if (held.alt && !held.ctrl && (modifiers & KMOD_LALT) == 0) {
    // Right Alt alone is AltGr on many layouts: the text that follows tells.
    if (key == 0) return SdlKeyOutcome{std::nullopt, FollowingText::keep};
    return SdlKeyOutcome{alt_char_press(key), FollowingText::decides};
  }
  if (key == 0) return SdlKeyOutcome{std::nullopt, text};
  return SdlKeyOutcome{held.alt ? alt_char_press(key) : ctrl_char_press(key), text};
}

namespace {

void push_text(const char* text, std::deque<KeyPress>& queue) {
  for (const std::uint8_t code : cp437_from_utf8(text)) queue.push_back(KeyPress{code, 0});
}

// Whether a text is the character the key types by itself (in either case),
// which is what a right Alt that is plain Alt leaves it.
bool is_keys_own_text(const char* text, SDL_Keycode key) {
  Utf8Decoder decoder;
  std::optional<char32_t> character;
  for (const char* c = text; *c != '\0'; ++c) {
    const Utf8Step step = feed_utf8(decoder, static_cast<std::uint8_t>(*c));
    if (!step.character) continue;
    if (character || step.feed_again) return false;  // more than one character
    character = step.character;
  }
  if (!character || decoder.needed != 0) return false;
  char32_t own = *character;
  if (own >= 'A' && own <= 'Z') own = own - 'A' + 'a';
  return static_cast<SDL_Keycode>(own) == key;
}

}  // namespace

void settle_sdl_key_events(SdlKeyReader& reader, std::deque<KeyPress>& queue) {
  if (!reader.right_alt_press) return;
  queue.push_back(*reader.right_alt_press);
  reader.right_alt_press.reset();
}

void read_sdl_key_event(SdlKeyReader& reader, const SDL_Event& event, std::deque<KeyPress>& queue) {
  if (event.type == SDL_TEXTINPUT) {
    if (reader.right_alt_press) {
      if (is_keys_own_text(event.text.text, reader.right_alt_key)) {
        settle_sdl_key_events(reader, queue);
      } else {
        reader.right_alt_press.reset();  // AltGr: the layout's character it is
        push_text(event.text.text, queue);
      }
      reader.drop_text = true;  // the rest of this key's text, if any
      return;
    }
    if (!reader.drop_text) push_text(event.text.text, queue);
    return;
  }
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
  settle_sdl_key_events(reader, queue);  // no text came for it
  if (event.type == SDL_KEYUP) return;
  const SDL_Keysym& key = event.key.keysym;
  const SdlKeyOutcome outcome = translate_sdl_key(key.scancode, key.sym, key.mod);
  if (outcome.text == FollowingText::decides) {
    reader.right_alt_press = outcome.press;
    reader.right_alt_key = key.sym;
    reader.drop_text = false;
    return;
  }
  if (outcome.press) queue.push_back(*outcome.press);
  if (outcome.text != FollowingText::unchanged) {
    reader.drop_text = outcome.text == FollowingText::drop;
  }
}

}  // namespace quombel
