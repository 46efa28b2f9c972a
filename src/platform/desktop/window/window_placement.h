#pragma once
// Where the picture's window comes from: one of the program's own on the
// desktop, the same on the desktop's whole screen, or a window of another
// program's, a screen saver's, that the program draws into.

#include <SDL.h>

#include <string>

#include "platform/window_kind.h"

namespace quombel {

// Makes the window: an own one at a whole magnification that suits the
// desktop, resizable; on the whole screen (the desktop's full screen, not a
// change of mode) with the mouse pointer hidden over it; or the foreign
// window adopted, watched for its size and exposure. Nothing, with a
// one-line reason, when SDL cannot make or adopt it.
SDL_Window* create_placed_window(const WindowPlacement& placement, std::string& reason);

// Alt+Enter, with either Alt and either Enter: the window's own key, which
// switches between the whole screen and a window.
bool is_full_screen_toggle(SDL_Keycode key, Uint16 modifiers);

// Acts on Alt+Enter in a window not adopted, switching it, and answers whether the
// event was that key (down, repeated or released), which no reader is to see.
bool take_full_screen_toggle(SDL_Window* window, bool adopted, const SDL_Event& event);

}  // namespace quombel
