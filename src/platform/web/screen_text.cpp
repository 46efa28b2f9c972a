/*
 * Turns a picture of colour attributes back into text by matching each cell's ink with a font
 * glyph. glyph_codes builds the map from ink to code, and screen_text walks the grid with it,
 * asking cell_code for one character per cell.
 */
#include "platform/web/screen_text.h"

#include <cstddef>

namespace quombel {

namespace {

bool printable(int code) {
  return code >= 33 && code <= 126;
}

char cell_code(const GlyphCodes& glyphs, const std::uint8_t* attributes, int row, int column) {
  GlyphInk ink{};
  bool blank = true;
  for (int line = 0; line < 16; ++line) {
    // Row 1, column 2 starts at 640 * 16 + 16 = 10256 on its first line.
    const std::uint8_t* pixels =
        attributes + std::size_t{kPictureWidth} * (row * 16 + line) + column * 8;
    std::uint8_t bits = 0;
    for (int bit = 0; bit < 8; ++bit) {
      // The leftmost pixel is the top bit, 0x80.
      if (pixels[bit] != 0) bits = static_cast<std::uint8_t>(bits | (0x80 >> bit));
    }
    ink[static_cast<std::size_t>(line)] = bits;
    blank = blank && bits == 0;
  }
  if (blank) return ' ';
  const auto found = glyphs.codes.find(ink);
  return found == glyphs.codes.end() ? ' ' : static_cast<char>(found->second);
}

}  // namespace

GlyphCodes glyph_codes(const Font& font) {
  GlyphCodes glyphs;
  for (int code = 1; code < 256; ++code) {
    const GlyphInk& ink = font.glyphs[static_cast<std::size_t>(code)];
    if (ink == GlyphInk{}) continue;
    const auto [at, added] = glyphs.codes.emplace(ink, static_cast<std::uint8_t>(code));
    // Codes rise, so emplace has already kept the lowest one.
    if (!added && printable(code) && !printable(at->second))
      at->second = static_cast<std::uint8_t>(code);
  }
  return glyphs;
}

std::string screen_text(const GlyphCodes& glyphs, const std::uint8_t* attributes) {
  std::string text;
  for (int row = 0; row < kTextRows; ++row) {
    if (row != 0) text.push_back('\n');
    const std::size_t start = text.size();
    for (int column = 0; column < kTextColumns; ++column) {
      text.push_back(cell_code(glyphs, attributes, row, column));
    }
    // In a blank row this finds the newline before start, or nothing, and the row is cut to empty.
    const std::size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos || end < start ? start : end + 1);
  }
  return text;
}

}  // namespace quombel
