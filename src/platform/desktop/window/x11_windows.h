#pragma once
// The few questions about X windows that SDL does not answer, asked on a
// connection of their own. No X type shows here: Xlib's names (KeyPress,
// None, Status) would clash with the program's own.

#include <SDL.h>

#include <optional>
#include <string>

namespace quombel {

// The root window of the default screen of $DISPLAY; nothing, with a reason,
// when there is no X display.
std::optional<unsigned long> x11_root_window(std::string& reason);

// Whether the window exists on $DISPLAY; false with a reason when not.
bool x11_window_exists(unsigned long id, std::string& reason);

// The X errors that say only that a window is gone do not end the process
// as Xlib would: an event sent to a window already destroyed, and any error
// about the adopted window, which its owner may destroy at any time and which
// is then marked gone. Called before SDL's video starts: SDL keeps the
// handler it finds and puts it back as it closes its connections, when the
// last errors may still come in.
void x11_catch_window_errors();

// Asks for the adopted window's changes of size and its exposures, which SDL
// does not ask for on a window it did not make, so that they come as SDL
// window events like those of its own windows; its errors are caught from
// then on.
void x11_watch_adopted_window(SDL_Window* window, unsigned long id);

// Whether the adopted window has been found gone.
bool x11_adopted_window_gone();

// Whether the window is on X with no window manager there (none names its
// check window on the root window), so that nothing acts on a request for
// the whole screen.
bool x11_without_window_manager(SDL_Window* window);

// Moves and sizes the window on the X display itself, as a window manager
// would, and raises it.
void x11_place_window(SDL_Window* window, const SDL_Rect& place);

}  // namespace quombel
