#pragma once
// The window's two ways of drawing the picture's changed rows: into the
// window's own surface, or into a renderer's texture. Each answers what it
// drew into (see Window::drawn_into), none when the rows could not be drawn,
// though they are taken as shown.

#include <SDL.h>

#include "platform/desktop/window/window.h"

namespace quombel {

// The window's surface as 32-bit pixels; nothing when it has another depth.
SDL_Surface* window_surface(SdlWindow& window);

// The changed rows converted, magnified and sent straight into the window's
// surface; only they go to the display.
const void* draw_on_surface(SdlWindow& window);

// The changed rows go into the texture, which the renderer scales into the window.
const void* draw_with_renderer(SdlWindow& window);

}  // namespace quombel
