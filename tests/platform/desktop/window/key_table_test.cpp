/*
 * Runs the shared key table through the window's key translation. Each case's key name becomes an
 * SDL scancode and keycode, its held modifiers become an SDL mask, and translate_sdl_key must
 * answer with the press the table lists. A key added to the table needs a row in sdl_codes as
 * well.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/desktop/window/sdl_keys.h"
#include "support/key_press_print.h"
#include "support/key_table.h"

namespace quombel {
namespace {

struct SdlCodes {
  SDL_Scancode scancode;
  SDL_Keycode keycode;
};

// What SDL reports for each key of the table on a US layout.
SdlCodes sdl_codes(std::string_view key) {
  // For keys without a character SDL forms the keycode from the scancode by setting a mask bit, so
  // it can be computed. Keys that have a character, Delete among them, are spelled out in the map.
  const auto own = [](SDL_Scancode scancode) {
    return SdlCodes{scancode, static_cast<SDL_Keycode>(SDL_SCANCODE_TO_KEYCODE(scancode))};
  };
  static const std::map<std::string_view, SdlCodes> codes = {
      {"a", {SDL_SCANCODE_A, 'a'}},
      {"m", {SDL_SCANCODE_M, 'm'}},
      {"z", {SDL_SCANCODE_Z, 'z'}},
      {"1", {SDL_SCANCODE_1, '1'}},
      {"2", {SDL_SCANCODE_2, '2'}},
      {"minus", {SDL_SCANCODE_MINUS, '-'}},
      {"bracketleft", {SDL_SCANCODE_LEFTBRACKET, '['}},
      {"space", {SDL_SCANCODE_SPACE, ' '}},
      {"Return", {SDL_SCANCODE_RETURN, SDLK_RETURN}},
      {"Escape", {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE}},
      {"BackSpace", {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE}},
      {"Tab", {SDL_SCANCODE_TAB, SDLK_TAB}},
      {"KP_Enter", own(SDL_SCANCODE_KP_ENTER)},
      {"F1", own(SDL_SCANCODE_F1)},
      {"F10", own(SDL_SCANCODE_F10)},
      {"F11", own(SDL_SCANCODE_F11)},
      {"F12", own(SDL_SCANCODE_F12)},
      {"Home", own(SDL_SCANCODE_HOME)},
      {"Up", own(SDL_SCANCODE_UP)},
      {"Prior", own(SDL_SCANCODE_PAGEUP)},
      {"Left", own(SDL_SCANCODE_LEFT)},
      {"Right", own(SDL_SCANCODE_RIGHT)},
      {"End", own(SDL_SCANCODE_END)},
      {"Down", own(SDL_SCANCODE_DOWN)},
      {"Next", own(SDL_SCANCODE_PAGEDOWN)},
      {"Insert", own(SDL_SCANCODE_INSERT)},
      {"Delete", {SDL_SCANCODE_DELETE, SDLK_DELETE}},
      {"KP_7", own(SDL_SCANCODE_KP_7)},
      {"KP_2", own(SDL_SCANCODE_KP_2)},
      {"KP_5", own(SDL_SCANCODE_KP_5)},
      {"KP_0", own(SDL_SCANCODE_KP_0)},
      {"KP_Decimal", own(SDL_SCANCODE_KP_PERIOD)},
      {"KP_Divide", own(SDL_SCANCODE_KP_DIVIDE)},
      {"KP_Multiply", own(SDL_SCANCODE_KP_MULTIPLY)},
      {"KP_Subtract", own(SDL_SCANCODE_KP_MINUS)},
      {"KP_Add", own(SDL_SCANCODE_KP_PLUS)},
      {"Print", own(SDL_SCANCODE_PRINTSCREEN)},
      {"Pause", own(SDL_SCANCODE_PAUSE)},
  };
  // A name that has no row throws std::out_of_range here, so it cannot pass unnoticed as some
  // default key.
  return codes.at(key);
}

// Shift, Ctrl and Alt are always the left-hand ones. For Alt the side matters: right Alt can leave
// the press waiting for the text that follows.
Uint16 sdl_modifiers(const KeyTableModifiers& held) {
  return static_cast<Uint16>((held.shift ? KMOD_LSHIFT : 0) | (held.ctrl ? KMOD_LCTRL : 0) |
                             (held.alt ? KMOD_LALT : 0) | (held.num_lock ? KMOD_NUM : 0));
}

TEST(KeyTable, TheWindowGivesEveryKeyItsPcPress) {
  for (const KeyTableCase& c : key_table_cases()) {
    const SdlCodes codes = sdl_codes(c.key);
    const KeyDownOutcome outcome =
        translate_sdl_key(codes.scancode, codes.keycode, sdl_modifiers(c.modifiers));
    EXPECT_EQ(outcome.press, c.press) << key_table_label(c);
    // The text rule is checked only for cases marked as typed; there the text event must still be
    // let through. For the others just the press is compared.
    if (c.typed) {
      EXPECT_EQ(outcome.text, FollowingText::keep) << key_table_label(c);
    }
  }
}

}  // namespace
}  // namespace quombel
