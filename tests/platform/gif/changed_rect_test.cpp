#include "platform/gif/changed_rect.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace quombel {
namespace {

using Picture = std::vector<std::uint8_t>;
using Pixels = std::vector<std::pair<int, int>>;  // (x, y)

Picture random_picture(unsigned seed) {
  std::mt19937 random(seed);
  Picture picture(kPictureWidth * kPictureHeight);
  for (std::uint8_t& a : picture) a = static_cast<std::uint8_t>(random() & 0x0F);
  return picture;
}

// The reference: the bounding box of the pixels given, counting only rows in range.
ScreenRect bounding_box(const Pixels& pixels, int first_row, int end_row) {
  ScreenRect box;
  for (const auto& [x, y] : pixels) {
    if (y < first_row || y >= end_row) continue;
    box = unite(box, ScreenRect{x, y, 1, 1});
  }
  return box;
}

void check(const Pixels& changed, int first_row, int end_row, unsigned seed) {
  const Picture before = random_picture(seed);
  Picture picture = before;
  for (const auto& [x, y] : changed) picture[y * kPictureWidth + x] ^= 0x05;
  Picture canvas = before;
  const ScreenRect rect = take_changed_rect(picture.data(), canvas.data(), first_row, end_row);
  ASSERT_EQ(rect, bounding_box(changed, first_row, end_row))
      << changed.size() << " pixels, rows " << first_row << " to " << end_row;
  for (int y = 0; y < kPictureHeight; ++y) {
    const bool in_range = y >= first_row && y < end_row;
    const auto row = [y](const Picture& p) {
      return Picture(p.begin() + y * kPictureWidth, p.begin() + (y + 1) * kPictureWidth);
    };
    ASSERT_EQ(row(canvas), row(in_range ? picture : before))
        << "the canvas's row " << y << " catches up only in range";
  }
}

TEST(TakeChangedRect, CornersWordEdgesAndRowsOutOfRange) {
  struct Case {
    Pixels changed;
    int first_row;
    int end_row;
  };
  const std::vector<Case> cases = {
      {{}, 0, kPictureHeight},
      {{{0, 0}}, 0, kPictureHeight},
      {{{639, 479}}, 0, kPictureHeight},
      {{{7, 3}, {8, 3}}, 0, kPictureHeight},
      {{{631, 100}, {632, 200}}, 0, kPictureHeight},
      {{{300, 5}, {10, 9}, {600, 7}}, 0, kPictureHeight},
      {{{0, 0}, {639, 0}, {320, 479}}, 0, kPictureHeight},
      // Changes outside the rows named are neither seen nor copied.
      {{{5, 9}, {600, 10}, {100, 30}}, 10, 30},
      {{{5, 9}}, 10, 30},
      {{{5, 0}, {6, 479}}, -3, 900},
  };
  for (const Case& c : cases) check(c.changed, c.first_row, c.end_row, 1);
}

TEST(TakeChangedRect, AgreesWithTheBoundingBoxOfRandomChanges) {
  std::mt19937 random(7);
  for (unsigned round = 0; round < 300; ++round) {
    Pixels changed(1 + random() % 6);
    // Mostly near the word edges of a row and the picture's sides.
    for (auto& [x, y] : changed) {
      x = random() % 2 == 0 ? static_cast<int>(random() % kPictureWidth)
                            : static_cast<int>((random() % 80) * 8 + random() % 3) % kPictureWidth;
      y = static_cast<int>(random() % kPictureHeight);
    }
    check(changed, 0, kPictureHeight, round);
  }
}

// A recording's look skips the rows whose stamps stand still, and notes only
// the stamps of the groups of rows wholly in its range: a row stamped outside
// it is compared at a later look.
TEST(TakeChangedRect, RowStampsSkipRowsAndAreNotedOnlyInRange) {
  const Picture before = random_picture(3);
  Picture picture = before;
  Picture canvas = before;
  std::array<std::uint32_t, kRowStamps> stamps{};
  SeenRows seen;
  seen.known = true;
  const RowLook look{stamps.data(), &seen};
  picture[10 * kPictureWidth + 40] ^= 0x05;
  picture[104 * kPictureWidth + 600] ^= 0x05;
  picture[400 * kPictureWidth + 7] ^= 0x05;  // behind the stamps' back
  stamps[10 / kRowsPerStamp] = stamps[104 / kRowsPerStamp] = 1;
  EXPECT_EQ(take_changed_rect(picture.data(), canvas.data(), 0, 100, look),
            (ScreenRect{40, 10, 1, 1}));
  EXPECT_EQ(take_changed_rect(picture.data(), canvas.data(), 0, kPictureHeight, look),
            (ScreenRect{600, 104, 1, 1}))
      << "row 104's group was only partly in range, row 400's never stamped";
  EXPECT_EQ(canvas[400 * kPictureWidth + 7], before[400 * kPictureWidth + 7]);
  EXPECT_EQ(seen.stamps, stamps);
}

TEST(Unite, EmptySidesAndOverlaps) {
  const ScreenRect a{10, 20, 5, 5};
  EXPECT_EQ(unite(ScreenRect{}, a), a);
  EXPECT_EQ(unite(a, ScreenRect{3, 3, 0, 9}), a);
  EXPECT_EQ(unite(a, ScreenRect{12, 0, 100, 21}), (ScreenRect{10, 0, 102, 25}));
}

}  // namespace
}  // namespace quombel
