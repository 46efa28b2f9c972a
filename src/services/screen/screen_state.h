#pragma once
// The records of the graphics screen and of its text output.

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace quombel {

// 640 x 480 colour attributes, row by row: pixel (x, y) is pixels[y * 640 + x].
// revision goes up with every service call that writes pixels, and each of
// row_stamps is the revision at which a call may last have written its
// group of kRowsPerStamp rows (see mark_rows_written), so that a display
// compares only those rows. The
// pixels start on a cache line, so that the speed of drawing does not hang on
// the sizes of the records laid out before them.
struct Picture {
  alignas(64) std::array<std::uint8_t, kPictureWidth * kPictureHeight> pixels{};
  std::uint32_t revision = 0;
  std::array<std::uint32_t, kRowStamps> row_stamps{};
};

struct ScreenState {
  bool graphics_on = false;
  bool restore_registered = false;
  Picture picture;
  Font font;
};

// The text grid over the picture: 80 x 30 cells of one glyph each. Rows and
// columns count from 1. Rows 1 to 29 are the text window, which scrolls; the
// bottom line, row 30, never scrolls.
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
inline constexpr std::uint8_t kTextColumns = 80;
inline constexpr std::uint8_t kWindowTop = 1;
inline constexpr std::uint8_t kWindowBottom = 29;
inline constexpr std::uint8_t kBottomLine = 30;
static_assert(kTextColumns * kCellWidth == kPictureWidth);
static_assert(kBottomLine * kCellHeight == kPictureHeight);
static_assert(sizeof(Font{}.glyphs[0]) == kCellHeight, "one glyph row per pixel row of a cell");

// The text cursor and colour. Column 81 is a pending wrap.
struct TextState {
  std::uint8_t row = 1;
  std::uint8_t column = 1;
  std::uint8_t text_color = 15;
  // Whether the key label line shows in row 30; only toggle_key_labels changes it.
  bool key_labels_on = false;
};

}  // namespace quombel
