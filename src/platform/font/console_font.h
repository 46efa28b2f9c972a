#pragma once
// The 8 x 16 console font's format: PSF1 or PSF2, its glyphs put at their
// code page 437 codes through the font's Unicode table when it has one.
// Beside it in this folder: cp437_unicode.h, the code page's Unicode table;
// utf8.h, the UTF-8 decoder that the font's table and typed text share; and
// utf8_cp437.h, typed text made code page 437 characters.
// Finding the font among the system's files and unpacking it is font_files'.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace quombel {

// The font's file name and the Debian package that provides it, for messages.
inline constexpr std::string_view kConsoleFontName = "default8x16.psf.gz";
inline constexpr std::string_view kConsoleFontPackage = "console-data";

// The most a console font may hold, packed or unpacked. The console takes at
// most 512 glyphs, so the largest real fonts unpack to some 50 KB; anything
// past this is no font and is refused before it can cost time or memory.
inline constexpr std::size_t kLargestConsoleFont = std::size_t{1} << 20;
inline constexpr std::string_view kTooLargeForAFont =
    "it is larger than any console font (over 1 MiB)";

// Decodes a PSF1 or PSF2 font (already decompressed) into code page 437 order;
// false with a reason when the data is not an 8 x 16 font or is larger than
// kLargestConsoleFont. Takes time in proportion to the data's size.
bool decode_psf(const std::vector<std::uint8_t>& data, Font& font, std::string& reason);

}  // namespace quombel
