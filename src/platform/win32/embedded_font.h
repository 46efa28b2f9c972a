#pragma once
// The console font the Windows program carries: Debian's 8 x 16 console font
// (console-data, GPL version 2), unpacked at build time (cmake/windows.cmake).

#include <string>

#include "platform/platform.h"

namespace quombel {

bool load_embedded_font(Font& font, std::string& reason);

}  // namespace quombel
