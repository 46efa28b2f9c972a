#pragma once
// The system's 8 x 16 console font, read from the standard console-font
// folders, plain or gzip-compressed, and decoded (see font/console_font.h).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/font/console_font.h"

namespace quombel {

// Reads the first font found in the standard console-font folders; false with
// a one-line reason when none can be read.
bool load_console_font(Font& font, std::string& reason);

// The same search over the given folders.
bool load_console_font(const std::vector<std::string>& folders, Font& font, std::string& reason);

// Decompresses gzip data, or returns plain data unchanged; false on corrupt
// data, and when it unpacks to more than kLargestConsoleFont bytes: out then
// holds one byte more than that, and the rest is never unpacked.
bool gunzip(const std::vector<std::uint8_t>& data, std::vector<std::uint8_t>& out);

}  // namespace quombel
