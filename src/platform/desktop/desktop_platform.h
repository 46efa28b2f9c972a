#pragma once
// The real platform: the terminal the program was started from, an SDL window
// for the picture and the keyboard, SDL audio for the bell, the system clock.

#include <memory>

#include "platform/platform.h"

namespace quombel {

std::unique_ptr<Platform> make_desktop_platform();

}  // namespace quombel
