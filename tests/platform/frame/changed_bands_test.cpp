#include "platform/frame/changed_bands.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/frame/frame_convert.h"

namespace quombel {
namespace {

// Every attribute value in its turn, so that no word of a row is like the next.
std::vector<std::uint8_t> test_picture() {
  std::vector<std::uint8_t> picture(kPictureWidth * kPictureHeight);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i * 7);
  return picture;
}

// A pixel changed at each (x, y): the runs of neighbouring changed rows are
// the bands, each as wide as its changes reach, and what is shown catches up;
// the rows alone (take_changed_rows) are the same runs.
TEST(TakeChangedBands, EachRunOfRowsAsWideAsItsChanges) {
  struct Case {
    std::vector<std::array<int, 2>> pixels;
    std::vector<ScreenRect> bands;
  };
  const std::vector<Case> cases = {
      {{}, {}},
      {{{0, 0}}, {{0, 0, 1, 1}}},
      {{{639, 479}}, {{639, 479, 1, 1}}},
      {{{185, 5}, {222, 6}, {259, 7}, {333, 9}, {443, 479}},
       {{185, 5, 75, 3}, {333, 9, 1, 1}, {443, 479, 1, 1}}},
      // A run's columns reach from its leftmost change to its rightmost.
      {{{100, 5}, {7, 6}, {300, 7}, {9, 9}}, {{7, 5, 294, 3}, {9, 9, 1, 1}}},
      // Within one word, at a word's edges and at both ends of one row.
      {{{3, 20}, {5, 20}}, {{3, 20, 3, 1}}},
      {{{7, 30}, {8, 31}}, {{7, 30, 2, 2}}},
      {{{0, 40}, {639, 40}}, {{0, 40, 640, 1}}},
      {{{0, 0}, {0, 2}, {0, 4}}, {{0, 0, 1, 1}, {0, 2, 1, 1}, {0, 4, 1, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> picture = test_picture();
    for (const auto& [x, y] : c.pixels) picture[y * kPictureWidth + x] ^= 0x30;
    const int expected = static_cast<int>(c.bands.size());
    std::vector<std::uint8_t> shown = test_picture();
    ChangedBands bands{};
    ASSERT_EQ(take_changed_bands(picture.data(), shown.data(), bands), expected);
    for (int i = 0; i < expected; ++i) EXPECT_EQ(bands[i], c.bands[i]) << "band " << i;
    EXPECT_EQ(shown, picture);
    EXPECT_EQ(take_changed_bands(picture.data(), shown.data(), bands), 0) << "all shown now";

    std::vector<std::uint8_t> rows_shown = test_picture();
    RowBands rows{};
    ASSERT_EQ(take_changed_rows(picture.data(), rows_shown.data(), rows), expected);
    for (int i = 0; i < expected; ++i) {
      EXPECT_EQ(rows[i], (RowBand{c.bands[i].y, c.bands[i].height})) << "rows " << i;
    }
    EXPECT_EQ(rows_shown, picture);
    EXPECT_EQ(take_changed_rows(picture.data(), rows_shown.data(), rows), 0) << "all shown now";
  }
}

TEST(TakeChangedBands, EveryOtherRowFillsTheBands) {
  std::vector<std::uint8_t> picture(kPictureWidth * kPictureHeight, 1);
  for (int row = 1; row < kPictureHeight; row += 2) picture[row * kPictureWidth + 600] = 2;
  std::vector<std::uint8_t> shown(picture.size(), 1);
  ChangedBands bands{};
  ASSERT_EQ(take_changed_bands(picture.data(), shown.data(), bands), kMostRowBands);
  EXPECT_EQ(bands[kMostRowBands - 1], (ScreenRect{600, kPictureHeight - 1, 1, 1}));
  shown.assign(picture.size(), 1);
  RowBands rows{};
  ASSERT_EQ(take_changed_rows(picture.data(), shown.data(), rows), kMostRowBands);
  EXPECT_EQ(rows[kMostRowBands - 1], (RowBand{kPictureHeight - 1, 1}));
}

}  // namespace
}  // namespace quombel
