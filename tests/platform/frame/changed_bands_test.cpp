#include "platform/frame/changed_bands.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/frame/frame_convert.h"
#include "platform/frame/row_stamps.h"

namespace quombel {
namespace {

using Pixels = std::vector<std::array<int, 2>>;  // (x, y)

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

// A look after the picture's pixels and stamps have moved. A row whose stamp
// stands still is skipped even though its pixels were altered behind the
// stamps' back (what the copy holds shows the skip is real); a row stamped
// again with the same pixels is not reported; a row stamped and changed is,
// as without stamps. Without stamps, or before the consumer has seen any,
// every row is compared as before.
TEST(RowStamps, OnlyRowsStampedSinceTheLastLookAreCompared) {
  struct Case {
    const char* name;
    Pixels altered;
    std::vector<int> stamped;
    bool stamps;  // the picture has them
    bool seen;    // the consumer saw them at its last look
    std::vector<ScreenRect> bands;
  };
  const Pixels altered = {{100, 10}, {200, 30}, {9, 31}};
  const std::vector<Case> cases = {
      {"stamps still", altered, {}, true, true, {}},
      {"stamped, same pixels", {}, {20, 479}, true, true, {}},
      {"stamped and changed", altered, {30, 31}, true, true, {{9, 30, 192, 2}}},
      {"all three", altered, {20, 30, 31}, true, true, {{9, 30, 192, 2}}},
      {"no stamps", altered, {}, false, true, {{100, 10, 1, 1}, {9, 30, 192, 2}}},
      {"none seen yet", altered, {}, true, false, {{100, 10, 1, 1}, {9, 30, 192, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> before = test_picture();
    std::vector<std::uint8_t> picture = before;
    for (const auto& [x, y] : c.altered) picture[y * kPictureWidth + x] ^= 0x30;
    std::array<std::uint32_t, kRowStamps> stamps{};
    stamps.fill(7);
    SeenRows seen_then;
    seen_then.stamps = stamps;
    seen_then.known = c.seen;
    for (const int y : c.stamped) stamps[y / kRowsPerStamp] = 8;
    const std::uint32_t* given = c.stamps ? stamps.data() : nullptr;

    std::vector<std::uint8_t> shown = before;
    SeenRows seen = seen_then;
    ChangedBands bands{};
    const int count = take_changed_bands(picture.data(), shown.data(), bands, {given, &seen});
    ASSERT_EQ(count, static_cast<int>(c.bands.size()));
    for (int i = 0; i < count; ++i) EXPECT_EQ(bands[i], c.bands[i]) << "band " << i;
    const bool skipped = c.stamps && c.seen;
    EXPECT_EQ(shown[10 * kPictureWidth + 100],
              (skipped ? before : picture)[10 * kPictureWidth + 100])
        << "the row whose stamp stood still is left as it was";
    EXPECT_EQ(seen.known, c.stamps);
    if (c.stamps) {
      EXPECT_EQ(seen.stamps, stamps) << "the stamps noted as seen";
    }
    EXPECT_EQ(take_changed_bands(picture.data(), shown.data(), bands, {given, &seen}), 0);

    std::vector<std::uint8_t> rows_shown = before;
    SeenRows rows_seen = seen_then;
    RowBands rows{};
    ASSERT_EQ(take_changed_rows(picture.data(), rows_shown.data(), rows, {given, &rows_seen}),
              count);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(rows[i], (RowBand{c.bands[i].y, c.bands[i].height})) << "rows " << i;
    }
    EXPECT_EQ(rows_shown, shown);
    EXPECT_EQ(rows_seen.stamps, seen.stamps);
  }
}

// A frame drawn whole takes every row and notes every stamp, so that the
// next look skips the rows not written since.
TEST(RowStamps, AWholeFrameNotesEveryStamp) {
  std::vector<std::uint8_t> picture = test_picture();
  std::vector<std::uint8_t> shown(picture.size(), 0xFF);
  std::array<std::uint32_t, kRowStamps> stamps{};
  stamps.fill(3);
  SeenRows seen;
  RowBands rows{};
  ASSERT_EQ(take_rows_to_show(picture.data(), shown.data(), rows, true, {stamps.data(), &seen}), 1);
  EXPECT_EQ(rows[0], (RowBand{0, kPictureHeight}));
  EXPECT_EQ(shown, picture);
  EXPECT_TRUE(seen.known);
  picture[5] ^= 1;                        // not stamped: skipped
  picture[200 * kPictureWidth + 4] ^= 1;  // stamped: taken
  stamps[200 / kRowsPerStamp] = 4;
  ASSERT_EQ(take_rows_to_show(picture.data(), shown.data(), rows, false, {stamps.data(), &seen}),
            1);
  EXPECT_EQ(rows[0], (RowBand{200, 1}));
  EXPECT_NE(shown[5], picture[5]);
}

}  // namespace
}  // namespace quombel
