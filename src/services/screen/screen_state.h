#pragma once
// The records of the graphics screen and of its text output.

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace quombel {

// 640 x 480 colour attributes, row by row: pixel (x, y) is pixels[y * 640 + x].
// revision goes up with every service call that writes pixels.
struct Picture {
  std::array<std::uint8_t, kPictureWidth * kPictureHeight> pixels{};
  std::uint32_t revision = 0;
};

struct ScreenState {
  bool graphics_on = false;
  bool restore_registered = false;
  Picture picture;
  Font font;
};

// The text cursor and colour over the grid of 80 x 30 cells of 8 x 16 pixels.
// Rows and columns count from 1; column 81 is a pending wrap.
struct TextState {
  std::uint8_t row = 1;
  std::uint8_t column = 1;
  std::uint8_t text_color = 15;
  std::uint8_t window_top = 1;
  std::uint8_t window_bottom = 29;
  std::uint8_t bottom_line = 30;
  std::uint8_t width = 80;
  // Whether the key label line shows in row 30; only toggle_key_labels changes it.
  bool key_labels_on = false;
};

}  // namespace quombel
