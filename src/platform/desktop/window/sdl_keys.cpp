/*
 * Reduces SDL's keyboard events to the program's own key presses. A key down is classified by its
 * physical place, with the layout's keycode and a US character to help name typing keys; the
 * modifier bits are split out, and the result goes to the KeyTextReader along with the layout's
 * key. Text events and key ups reach the same reader, which carries state between them, so events
 * have to be fed in the order SDL gave them.
 */
#include "platform/desktop/window/sdl_keys.h"

namespace quombel {

namespace {

// The character a US keyboard types unshifted at this place, whatever the layout; 0 where there is
// none. Letters and the digits 1 to 9 are found by offset, which rests on SDL numbering them in a
// row: SDL_SCANCODE_C is A plus 2 and gives 'c'.
char us_character_at(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<char>('1' + (scancode - SDL_SCANCODE_1));
  }
  switch (scancode) {
    // SDL numbers 0 after 9, so the offset above would turn it into ':'.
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

bool is_modifier_key(SDL_Scancode scancode) {
  // SDL numbers the left and right Ctrl, Shift, Alt and GUI keys in a row, so one range takes all
  // eight.
  return (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) ||
         scancode == SDL_SCANCODE_MODE || scancode == SDL_SCANCODE_CAPSLOCK ||
         scancode == SDL_SCANCODE_NUMLOCKCLEAR || scancode == SDL_SCANCODE_SCROLLLOCK;
}

// The keys that are one of a kind.
struct NamedKey {
  SDL_Scancode scancode;
  PcKeyKind kind;
};
// Searched by pc_key after its ranges. A key belongs here when its kind says everything, with no
// number or character to carry.
constexpr NamedKey kNamedKeys[] = {
    {SDL_SCANCODE_KP_PERIOD, PcKeyKind::keypad_point},
    {SDL_SCANCODE_KP_DIVIDE, PcKeyKind::keypad_divide},
    {SDL_SCANCODE_KP_MULTIPLY, PcKeyKind::keypad_multiply},
    {SDL_SCANCODE_KP_MINUS, PcKeyKind::keypad_minus},
    {SDL_SCANCODE_KP_PLUS, PcKeyKind::keypad_plus},
    {SDL_SCANCODE_RETURN, PcKeyKind::enter},
    {SDL_SCANCODE_RETURN2, PcKeyKind::enter},
    {SDL_SCANCODE_KP_ENTER, PcKeyKind::keypad_enter},
    {SDL_SCANCODE_ESCAPE, PcKeyKind::escape},
    {SDL_SCANCODE_BACKSPACE, PcKeyKind::backspace},
    {SDL_SCANCODE_TAB, PcKeyKind::tab},
    {SDL_SCANCODE_PRINTSCREEN, PcKeyKind::print_screen},
    {SDL_SCANCODE_PAUSE, PcKeyKind::pause},
};

// The PC keyboard's key at a scan code; for a typing key, keycode (the
// layout's key there) helps name it.
PcKey pc_key(SDL_Scancode scancode, SDL_Keycode keycode) {
  if (is_modifier_key(scancode)) return PcKey{PcKeyKind::modifier};
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return PcKey{PcKeyKind::function, 1 + (scancode - SDL_SCANCODE_F1)};
  }
  if (const std::optional<CursorKey> key = grey_cursor_key(scancode)) {
    return PcKey{PcKeyKind::cursor, 0, *key};
  }
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    return PcKey{PcKeyKind::keypad_digit, 1 + (scancode - SDL_SCANCODE_KP_1)};
  }
  // Keypad 0 follows keypad 9 in SDL's numbering, so it falls outside the range above.
  if (scancode == SDL_SCANCODE_KP_0) return PcKey{PcKeyKind::keypad_digit, 0};
  for (const NamedKey& named : kNamedKeys) {
    if (named.scancode == scancode) return PcKey{named.kind};
  }
  // Whatever matched nothing above counts as a typing key, F13 too; for such a key us_character_at
  // gives 0.
  PcKey key{PcKeyKind::typing};
  key.main_block = main_block_key(static_cast<char32_t>(keycode), us_character_at(scancode));
  return key;
}

}  // namespace

KeyDownOutcome translate_sdl_key(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers) {
  const PcModifiers held{(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0,
                         (modifiers & KMOD_ALT) != 0};
  // Left Alt is passed apart from held, where either Alt counts: with right Alt alone, held has
  // Alt and this flag is false, so the two keys can be told apart.
  return pc_key_down(pc_key(scancode, keycode), held, (modifiers & KMOD_LALT) != 0,
                     (modifiers & KMOD_NUM) != 0);
}

void settle_sdl_key_events(KeyTextReader& reader, std::deque<KeyPress>& queue) {
  settle_key_text(reader, queue);
}

void read_sdl_key_event(KeyTextReader& reader, const SDL_Event& event,
                        std::deque<KeyPress>& queue) {
  switch (event.type) {
    case SDL_TEXTINPUT:
      read_key_text(reader, event.text.text, queue);
      return;
    case SDL_KEYUP:
      settle_key_text(reader, queue);  // no text came for it
      return;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      read_key_down(reader, translate_sdl_key(key.scancode, key.sym, key.mod),
                    static_cast<char32_t>(key.sym), queue);
      return;
    }
    default:
      return;
  }
}

}  // namespace quombel
