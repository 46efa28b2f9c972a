/*
 * Runs one table of key and modifier pairs through is_full_screen_toggle and compares each answer
 * with the expected one.
 */
#include "platform/desktop/window/window_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace quombel {
namespace {

TEST(FullScreenToggle, AltWithEitherEnterAndNothingElse) {
  struct Case {
    SDL_Keycode key;
    Uint16 modifiers;
    bool toggles;
  };
  // Further modifiers beside Alt do no harm: left Alt with Shift and Num Lock still toggles, while
  // Num Lock and Caps Lock without Alt do not.
  const std::vector<Case> cases = {
      {SDLK_RETURN, KMOD_LALT, true},    {SDLK_RETURN, KMOD_RALT, true},
      {SDLK_KP_ENTER, KMOD_LALT, true},  {SDLK_RETURN, KMOD_LALT | KMOD_LSHIFT | KMOD_NUM, true},
      {SDLK_RETURN, KMOD_NONE, false},  // Enter takes an answer
      {SDLK_RETURN, KMOD_LCTRL, false},  {SDLK_RETURN, KMOD_NUM | KMOD_CAPS, false},
      {SDLK_KP_ENTER, KMOD_NONE, false}, {SDLK_a, KMOD_LALT, false},
      {SDLK_F4, KMOD_LALT, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_full_screen_toggle(c.key, c.modifiers), c.toggles)
        << SDL_GetKeyName(c.key) << " with modifiers " << c.modifiers;
  }
}

}  // namespace
}  // namespace quombel
