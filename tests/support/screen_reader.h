#pragma once
// Reads text back from the picture: each cell of the text grid is compared with the
// glyphs of the font in use, any pixel that is not colour 0 counting as ink.

#include <array>
#include <cstdint>
#include <string>

#include "services/screen/picture.h"
#include "services/services.h"

namespace quombel::testing {

using GlyphRows = std::array<std::uint8_t, kCellHeight>;

// The ink of cell (row, column), rows and columns from 1, as glyph rows.
inline GlyphRows cell_ink(const Services& services, int row, int column) {
  GlyphRows ink{};
  for (int line = 0; line < kCellHeight; ++line) {
    for (int bit = 0; bit < kCellWidth; ++bit) {
      const int x = kCellWidth * (column - 1) + bit;
      const int y = kCellHeight * (row - 1) + line;
      if (pixel_at(services.screen.picture, x, y) != 0) {
        ink[line] = static_cast<std::uint8_t>(ink[line] | (0x80 >> bit));
      }
    }
  }
  return ink;
}

// The character code whose glyph the cell shows: a blank cell reads as ' ',
// the printable codes 33 to 126 are tried before the others, and -1 means
// that no glyph matches.
inline int cell_code(const Services& services, int row, int column) {
  const GlyphRows ink = cell_ink(services, row, column);
  if (ink == GlyphRows{}) return ' ';
  const auto& glyphs = services.screen.font.glyphs;
  for (int code = 33; code <= 126; ++code) {
    if (glyphs[code] == ink) return code;
  }
  for (int code = 1; code <= 255; ++code) {
    if (glyphs[code] == ink) return code;
  }
  return -1;
}

// Columns first to last of a row as character codes, '\0' for a cell that
// shows no glyph.
inline std::string row_cells(const Services& services, int row, int first = 1,
                             int last = kTextColumns) {
  std::string text;
  for (int column = first; column <= last; ++column) {
    const int code = cell_code(services, row, column);
    text.push_back(code < 0 ? '\0' : static_cast<char>(code));
  }
  return text;
}

// The whole row with its trailing blanks dropped.
inline std::string row_text(const Services& services, int row) {
  std::string text = row_cells(services, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace quombel::testing
