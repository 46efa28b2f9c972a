#pragma once
// Switching from the start-up text screen to the graphics screen, and
// clearing whichever is in use.

#include <source_location>

#include "services/services.h"

namespace quombel {

// Switches from the start-up text screen to the graphics screen, once; error 5
// when the display cannot show the picture.
void enter_graphics_mode(Services& services,
                         std::source_location site = std::source_location::current());

// Graphics screen: every pixel 0, text cursor home, key labels redrawn.
// Start-up text screen: blanks the terminal.
void clear_screen(Services& services);

}  // namespace quombel
