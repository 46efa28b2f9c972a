#pragma once
// The text the picture shows, read back with the font it was written in: the
// page puts it beside the canvas for those who cannot see the pixels. Each
// cell of the 80 x 30 grid of 8 x 16 cells whose ink (any pixel not colour
// 0) is a glyph of the font reads as that glyph's code; a blank cell, or one
// that is no glyph (the drawing's shapes), as a space.

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "platform/platform.h"

namespace quombel {

inline constexpr int kTextRows = kPictureHeight / 16;
inline constexpr int kTextColumns = kPictureWidth / 8;

using GlyphInk = std::array<std::uint8_t, 16>;

// The codes of the font's glyphs by their ink; where two codes share a glyph
// the printable one (33 to 126) wins, else the lowest.
struct GlyphCodes {
  std::map<GlyphInk, std::uint8_t> codes;
};

GlyphCodes glyph_codes(const Font& font);

// The rows of the picture (640 x 480 attributes) as code page 437 text, each
// without its trailing spaces, one after another with '\n' between.
std::string screen_text(const GlyphCodes& glyphs, const std::uint8_t* attributes);

}  // namespace quombel
