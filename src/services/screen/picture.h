#pragma once
// The 16 fixed colours and the two raw writes into the picture.

#include <array>
#include <cstdint>

#include "platform/platform.h"
#include "services/screen/screen_state.h"

namespace quombel {

// Attribute 0 black to 15 white, at the display's 0..255 scale.
extern const std::array<Rgb, 16> kPalette;

// Writes one pixel; (x, y) must lie inside the picture.
inline void set_pixel(Picture& picture, int x, int y, std::uint8_t attribute) {
  picture.pixels[static_cast<std::size_t>(y) * kPictureWidth + x] = attribute;
}

inline std::uint8_t pixel_at(const Picture& picture, int x, int y) {
  return picture.pixels[static_cast<std::size_t>(y) * kPictureWidth + x];
}

// Writes every pixel.
void fill_picture(Picture& picture, std::uint8_t attribute);

// What a service call does once it has written pixels: the revision goes up
// and rows first_row to end_row - 1 (cut to the picture) are stamped with it,
// with the rest of their groups of kRowsPerStamp.
// The rows named must hold every row written; more is only slower to show.
// Inline, as a burst of lines calls it thousands of times; every group is
// visited, without a branch on how many are stamped, which changes from one
// line to the next.
inline void mark_rows_written(Picture& picture, int first_row, int end_row) {
  const std::uint32_t revision = ++picture.revision;
  const int first = first_row < 0 ? 0 : first_row;
  const int end = end_row > kPictureHeight ? kPictureHeight : end_row;
  if (first >= end) return;
  const auto first_group = static_cast<unsigned>(first) / kRowsPerStamp;
  const auto groups = static_cast<unsigned>(end - 1) / kRowsPerStamp - first_group;
  for (unsigned group = 0; group < kRowStamps; ++group) {
    std::uint32_t& stamp = picture.row_stamps[group];
    stamp = group - first_group <= groups ? revision : stamp;
  }
}

}  // namespace quombel
