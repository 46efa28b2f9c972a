#pragma once
// The window's key events as PC key presses: SDL's scan codes named as the
// keys of a PC keyboard, and its key and text events read as every keyboard's
// are (platform/keys).

#include <SDL.h>

#include <deque>

#include "platform/keys/key_down.h"
#include "platform/keys/key_text_reader.h"
#include "platform/platform.h"

namespace quombel {

// One key down: its physical key, the key the layout puts there (for a typing
// key, the character it types unshifted), and the modifier state in SDL's
// KMOD bits. SDL reports AltGr as right Alt or as KMOD_MODE; the latter is
// never Alt.
KeyDownOutcome translate_sdl_key(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers);

// Queues what a key down or text event stands for; other events are ignored.
void read_sdl_key_event(KeyTextReader& reader, const SDL_Event& event, std::deque<KeyPress>& queue);

// Ends a batch of events: a right-Alt press that no text has decided stands.
// SDL delivers a key's text in the same batch as the key.
void settle_sdl_key_events(KeyTextReader& reader, std::deque<KeyPress>& queue);

}  // namespace quombel
