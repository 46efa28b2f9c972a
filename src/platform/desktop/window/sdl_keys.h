#pragma once
// The window's key events as PC key presses. A key down names the key and the
// modifiers; the text event that may follow it names the character the
// keyboard layout made of it. Characters come only from the text events, so
// that layouts, AltGr and dead keys work; the key downs give the control
// characters and the extended keys.

#include <SDL.h>

#include <deque>
#include <optional>

#include "platform/platform.h"

namespace quombel {

// What to do with the text event that follows a key down.
enum class FollowingText {
  keep,       // it carries the character of the key
  drop,       // the key down already stood for the key (Alt+A, Ctrl+1, ...)
  decides,    // right Alt with a typing key, which is AltGr on many layouts: the
              // key's own character confirms the press, another one replaces it
  unchanged,  // a modifier key: it leaves the decision of the key before it alone
};

struct SdlKeyOutcome {
  std::optional<KeyPress> press;
  FollowingText text = FollowingText::keep;
};

// One key down: its physical key, the key the layout puts there (for a typing
// key, the character it types unshifted), and the modifier state in SDL's
// KMOD bits. SDL reports AltGr as right Alt or as KMOD_MODE; the latter is
// never Alt.
SdlKeyOutcome translate_sdl_key(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers);

// The key and text events of the window, in the order they come, as presses.
struct SdlKeyReader {
  bool drop_text = false;  // the last key down stood for its key itself
  // A right-Alt press waiting for its text, and the character that confirms it.
  std::optional<KeyPress> right_alt_press;
  SDL_Keycode right_alt_key = 0;
};

// Queues what a key down or text event stands for; other events are ignored.
void read_sdl_key_event(SdlKeyReader& reader, const SDL_Event& event, std::deque<KeyPress>& queue);

// Ends a batch of events: a right-Alt press that no text has decided stands.
// SDL delivers a key's text in the same batch as the key.
void settle_sdl_key_events(SdlKeyReader& reader, std::deque<KeyPress>& queue);

}  // namespace quombel
