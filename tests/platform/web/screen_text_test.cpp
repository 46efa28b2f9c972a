#include "platform/web/screen_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace quombel {
namespace {

// A font of a few glyphs: 'A' and 'B' their own, 'b' and the code 2 one
// glyph between them, and 'X' the same ink as code 200.
Font small_font() {
  Font font;
  font.glyphs['A'] = {0x18, 0x24, 0x42, 0x7E, 0x42, 0x42};
  font.glyphs['B'] = {0x7C, 0x42, 0x7C, 0x42, 0x42, 0x7C};
  font.glyphs[2] = {0x40, 0x40, 0x7C, 0x42, 0x42, 0x7C};
  font.glyphs['b'] = font.glyphs[2];
  font.glyphs[200] = {0xFF, 0x81, 0x81, 0xFF};
  font.glyphs['X'] = font.glyphs[200];
  return font;
}

void put_glyph(std::vector<std::uint8_t>& picture, const GlyphInk& ink, int row, int column,
               std::uint8_t colour) {
  for (int line = 0; line < 16; ++line) {
    for (int bit = 0; bit < 8; ++bit) {
      if ((ink[static_cast<std::size_t>(line)] & (0x80 >> bit)) == 0) continue;
      picture[std::size_t{kPictureWidth} * (row * 16 + line) + column * 8 + bit] = colour;
    }
  }
}

TEST(ScreenText, TheCellsReadAsTheGlyphsTheyShowShapesAsSpaces) {
  const Font font = small_font();
  std::vector<std::uint8_t> picture(std::size_t{kPictureWidth} * kPictureHeight, 0);
  // Row 1: "AB b" in two colours; row 3: 'X' at the last column, a shape
  // before it; the rest blank.
  put_glyph(picture, font.glyphs['A'], 0, 0, 15);
  put_glyph(picture, font.glyphs['B'], 0, 1, 9);
  put_glyph(picture, font.glyphs['b'], 0, 3, 15);
  put_glyph(picture, font.glyphs['X'], 2, kTextColumns - 1, 4);
  picture[std::size_t{kPictureWidth} * (2 * 16 + 5) + 10 * 8 + 3] = 12;
  std::string expected = "AB b\n\n" + std::string(kTextColumns - 1, ' ') + "X";
  expected += std::string(kTextRows - 3, '\n');
  EXPECT_EQ(screen_text(glyph_codes(font), picture.data()), expected);
}

TEST(ScreenText, APrintableCodeWinsAGlyphItShares) {
  const GlyphCodes glyphs = glyph_codes(small_font());
  EXPECT_EQ(glyphs.codes.at(small_font().glyphs['b']), 'b');
  EXPECT_EQ(glyphs.codes.at(small_font().glyphs[200]), 'X');
  EXPECT_EQ(glyphs.codes.size(), 4u) << "no code for a blank glyph";
}

}  // namespace
}  // namespace quombel
