#include "platform/frame/frame_convert.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace quombel {
namespace {

// Distinct pixels, so that a wrong colour or a misplaced byte shows.
FramePalette test_palette() {
  FramePalette palette{};
  // The sum comes before the shift and the shift before the XOR. Entry 0 is 0x01020304, and entry
  // 1 is 0x02040608 ^ 0x10000000 = 0x12040608. The low byte is 4 * (i + 1), which alone keeps all
  // sixteen entries apart.
  for (std::uint32_t i = 0; i < 16; ++i) palette[i] = 0x01020304u * (i + 1) ^ (i << 28);
  return palette;
}

std::vector<std::uint8_t> random_picture(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> picture(kPictureWidth * kPictureHeight);
  // Attributes keep their high bits here: only the low four choose the colour.
  for (std::uint8_t& a : picture) a = static_cast<std::uint8_t>(random());
  return picture;
}

TEST(ConvertRow, EveryAttributeAtEveryFactorAndLength) {
  const FramePalette palette = test_palette();
  const std::vector<std::uint8_t> attributes = random_picture(1);
  for (const int scale : {1, 2, 3, 5}) {
    // The lengths lie just below, at and just above 16, so that a conversion working in blocks
    // must also get its remainder right. Length 0 must write nothing at all.
    for (const int count : {0, 1, 15, 16, 17, 37, 640}) {
      std::vector<std::uint32_t> out(count * scale + 1, 0xDEADBEEF);
      // Starting three bytes in keeps the source off the vector's own alignment, so the conversion
      // may not count on an aligned row.
      convert_row(attributes.data() + 3, count, palette, scale, out.data());
      for (int i = 0; i < count * scale; ++i) {
        ASSERT_EQ(out[i], palette[attributes[3 + i / scale] & 0x0F])
            << "scale " << scale << ", count " << count << ", pixel " << i;
      }
      EXPECT_EQ(out[count * scale], 0xDEADBEEF) << "nothing written past the row";
    }
  }
}

// The pixel the target must hold at (x, y): the picture's where place puts
// it, else what the target held before.
std::uint32_t expected_at(const std::vector<std::uint8_t>& picture, const FramePalette& palette,
                          RowBand band, const ScreenRect& place, int x, int y,
                          std::uint32_t before) {
  const int scale = place.width / kPictureWidth;
  // Tested before the divisions, because integer division rounds towards zero: one pixel left of
  // the place at scale 2, -1 / 2 is 0 and would pass for column 0.
  if (x < place.x || y < place.y) return before;
  const int px = (x - place.x) / scale;
  const int py = (y - place.y) / scale;
  if (px >= kPictureWidth || py < band.first || py >= band.first + band.count) return before;
  return palette[picture[py * kPictureWidth + px] & 0x0F];
}

TEST(DrawPictureRows, MagnifiedPlacedAndCutToTheTarget) {
  struct Case {
    int width;
    int height;
    RowBand band;
    ScreenRect covered;
  };
  // For 2000x1500 the place starts at (40, 30) at scale 3, so row 7 lands at y = 30 + 7 * 3 = 51
  // and two rows cover 6. For 600x400 it starts at y = -40, so rows 35 to 44 span -5 to 5 and only
  // 5 remain.
  const std::vector<Case> cases = {
      {640, 480, {0, 480}, {0, 0, 640, 480}},      {640, 480, {100, 16}, {0, 100, 640, 16}},
      {1300, 1000, {0, 480}, {10, 20, 1280, 960}},  // twice, on a border
      {1300, 1000, {479, 1}, {10, 978, 1280, 2}},   // the last row, twice as high
      {2000, 1500, {7, 2}, {40, 51, 1920, 6}},      // three times
      {600, 400, {0, 480}, {0, 0, 600, 400}},       // smaller: cut on every side
      {600, 400, {0, 30}, {0, 0, 600, 0}},          // rows wholly above the cut
      {600, 400, {35, 10}, {0, 0, 600, 5}},         // a band across the top edge
  };
  const FramePalette palette = test_palette();
  const std::vector<std::uint8_t> picture = random_picture(3);
  for (const Case& c : cases) {
    const ScreenRect place = picture_rect(c.width, c.height);
    const int pitch = c.width + 3;  // rows padded, as surfaces may be
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(pitch) * c.height, 0xABCDEF01);
    const ScreenRect covered =
        draw_picture_rows(picture.data(), palette, c.band, place,
                          PixelTarget{pixels.data(), pitch, c.width, c.height});
    // A band cut away entirely must come back as the all-zero rectangle, not as one with a width
    // and no height.
    const ScreenRect want = c.covered.height > 0 ? c.covered : ScreenRect{};
    EXPECT_EQ(covered, want) << c.width << "x" << c.height << " rows " << c.band.first;
    for (int y = 0; y < c.height; ++y) {
      // Runs to the pitch, not the width, so the three padding pixels of each row are checked too.
      for (int x = 0; x < pitch; ++x) {
        const std::uint32_t want_pixel =
            x < c.width ? expected_at(picture, palette, c.band, place, x, y, 0xABCDEF01)
                        : 0xABCDEF01;
        ASSERT_EQ(pixels[y * pitch + x], want_pixel)
            << c.width << "x" << c.height << " rows " << c.band.first << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace quombel
