/*
 * Checks line and box drawing from the lowest layer up: rasterise_segment against an exact integer
 * formula, clip_segment against worked end points, then draw_line and draw_box, which take Single
 * coordinates. A drawn line has its ends rounded and wrapped to 16 bits, is clipped to the
 * picture, and is then rasterised as a new segment between the clipped ends. Expected pixels come
 * from hand-written sets or from reference_segment, and the picture is cleared between drawings
 * because it accumulates. Colours, the revision counter and overflow stops are covered as well.
 */
#include <algorithm>
#include <random>
#include <vector>

#include "screen_rig.h"
#include "services/screen/segment.h"

namespace quombel::testing {
namespace {

constexpr std::int16_t kWhite = 15;

// The pixels a segment inside the picture must have: the minor coordinate of
// pixel j is floor(t + 3/4), t the exact minor offset there.
PixelSet reference_segment(Pixel a, Pixel b) {
  // Going from left to right makes dx non-negative and gives the same pixels whichever end comes
  // first. A vertical segment is not swapped, so its direction is carried by s.
  if (b.first < a.first) std::swap(a, b);
  const std::int64_t dx = b.first - a.first;
  const std::int64_t dy = b.second - a.second;
  const std::int64_t s = dy > 0 ? 1 : -1;
  const std::int64_t m = dy < 0 ? -dy : dy;
  PixelSet pixels;
  // Besides verticals this takes the single point, where m is 0 too and the steep formula would
  // divide by zero.
  if (dx == 0) {
    for (std::int64_t k = 0; k <= m; ++k) pixels.insert({a.first, int(a.second + s * k)});
  } else if (m < dx) {
    for (std::int64_t j = 0; j <= dx; ++j) {
      // This is floor(m * j / dx + 3/4) in whole numbers. For dx = 4 and m = 1, j = 0 gives 12 /
      // 16 = 0 and j = 1 gives 16 / 16 = 1, so the line steps as soon as the exact offset reaches
      // a quarter.
      const std::int64_t minor = (4 * m * j + 3 * dx) / (4 * dx);
      pixels.insert({int(a.first + j), int(a.second + s * minor)});
    }
  } else {
    for (std::int64_t j = 0; j <= m; ++j) {
      // The same rule with the axes exchanged. An exact diagonal comes here as well, and with dx =
      // m the quotient is simply j.
      const std::int64_t minor = (4 * dx * j + 3 * m) / (4 * m);
      pixels.insert({int(a.first + minor), int(a.second + s * j)});
    }
  }
  return pixels;
}

// Shared by the line, clipping and box tables. The coordinates are passed on as they stand, before
// any rounding or wrapping; for a box they are two opposite corners.
struct LineCase {
  const char* name;
  Single x1, y1, x2, y2;
  PixelSet expected;
};

using Lines = ScreenTest;

TEST_F(Lines, SetThePixelsOfTheQuarterPixelRule) {
  // In the last row the ends 1.5, 2.5 and 6.5, 2.4 round to (2, 2) and (6, 2), ties going to the
  // even number.
  const std::vector<LineCase> cases = {
      {"shallow up", 0, 0, 4, 1, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {"shallow down", 0, 1, 4, 0, {{0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {"long shallow", 0, 0, 10, 1, joined({row_run(0, 0, 2), row_run(1, 3, 10)})},
      {"steep", 0, 0, 1, 3, {{0, 0}, {1, 1}, {1, 2}, {1, 3}}},
      {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"point", 5, 5, 5, 5, {{5, 5}}},
      {"vertical", 2, 0, 2, 3, column_run(2, 0, 3)},
      {"vertical upwards", 7, 9, 7, 4, column_run(7, 4, 9)},
      {"horizontal backwards", 630, 479, 10, 479, row_run(479, 10, 630)},
      {"whole row", 0, 200, 639, 200, row_run(200, 0, 639)},
      {"rounded ends", 1.5f, 2.5f, 6.5f, 2.4f, row_run(2, 2, 6)},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    fill_picture(picture(), 0);
    draw_line(*services, c.x1, c.y1, c.x2, c.y2, kWhite);
    EXPECT_EQ(lit(), c.expected);
    fill_picture(picture(), 0);
    // Unclipped lines must not depend on the order of their ends.
    draw_line(*services, c.x2, c.y2, c.x1, c.y1, kWhite);
    EXPECT_EQ(lit(), c.expected) << "ends swapped";
  }
}

TEST_F(Lines, StepRasterMatchesTheExactRule) {
  // Every short segment from one point, where the rounding of each pixel
  // shows most, and random long ones.
  std::vector<std::pair<Pixel, Pixel>> segments;
  // Covers every direction and slope up to 24 pixels each way, including the single point at dx =
  // dy = 0.
  for (int dx = -24; dx <= 24; ++dx) {
    for (int dy = -24; dy <= 24; ++dy) segments.push_back({{300, 200}, {300 + dx, 200 + dy}});
  }
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> x_of(0, 639);
  std::uniform_int_distribution<int> y_of(0, 479);
  for (int i = 0; i < 1000; ++i) {
    segments.push_back({{x_of(random), y_of(random)}, {x_of(random), y_of(random)}});
  }
  for (const auto& [a, b] : segments) {
    SCOPED_TRACE(::testing::Message() << "(" << a.first << "," << a.second << ") to (" << b.first
                                      << "," << b.second << ")");
    // Called directly, without clipping, so both ends have to lie inside the picture, as all those
    // built above do.
    rasterise_segment(picture(), {a.first, a.second}, {b.first, b.second}, 3);
    const PixelSet expected = reference_segment(a, b);
    for (const auto& [x, y] : expected) ASSERT_EQ(pixel_at(picture(), x, y), 3) << x << "," << y;
    // Nothing else in the rows around the segment.
    const int first_row = std::max(0, std::min(a.second, b.second) - 1);
    // The band takes in one extra row on each side, cut at the picture's edge, to catch a pixel
    // set just beyond the ends.
    const int last_row = std::min(kPictureHeight - 1, std::max(a.second, b.second) + 1);
    const auto band = picture().pixels.begin() + first_row * kPictureWidth;
    // All expected pixels are known to be set by now, so an equal count means there are no others
    // in these rows.
    ASSERT_EQ(std::count(band, band + (last_row - first_row + 1) * kPictureWidth, 3),
              static_cast<std::ptrdiff_t>(expected.size()));
    // Restores the empty picture the next count relies on, without clearing all of it for each of
    // the several thousand segments.
    for (const auto& [x, y] : expected) set_pixel(picture(), x, y, 0);
  }
}

TEST_F(Lines, AreClippedToThePictureThenRasterisedAfresh) {
  // The line from (0, 0) to (1000, 1) is cut to (0, 0) to (639, 1), since 0.639 rounds to 1. The
  // new segment reaches a quarter at x = 160, whereas the uncut line would do so only at x = 250.
  // Coordinates wrap before clipping: 40000 becomes -25536 and 65553 becomes 17.
  const std::vector<LineCase> cases = {
      {"right edge", 600, 100, 700, 200, reference_segment({600, 100}, {639, 139})},
      {"both ends", 100, -50, -300, 250, reference_segment({0, 25}, {33, 0})},
      {"steps where the clipped line does", 0, 0, 1000, 1,
       joined({row_run(0, 0, 159), row_run(1, 160, 639)})},
      {"first end moved first", -647, 1161, 1221, -169, reference_segment({639, 245}, {311, 479})},
      {"same line from the other end", 1221, -169, -647, 1161,
       reference_segment({639, 245}, {310, 479})},
      {"far left end does not wrap", 500, 300, -32600, 200,
       reference_segment({0, 298}, {500, 300})},
      {"both outside one side", -10, -10, -5, -20, {}},
      {"passing the corner outside", -10, 5, 5, -10, {}},
      {"sweep row", 1, 479, 700, 479, row_run(479, 1, 639)},
      {"sweep below", 1, 480, 700, 480, {}},
      {"sweep wrapped negative", 1, 40000, 700, 40000, {}},
      {"sweep wrapped back", 1, 65536 + 17, 700, 65536 + 17, row_run(17, 1, 639)},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    fill_picture(picture(), 0);
    // The ends are not swapped here as in the unclipped table, because clipping may give other
    // pixels from the other end.
    draw_line(*services, c.x1, c.y1, c.x2, c.y2, kWhite);
    EXPECT_EQ(lit(), c.expected);
  }
}

// The two ends of a clipped segment, in either order.
std::set<Pixel> ends_of(const std::optional<Segment>& segment) {
  // An empty set stands for a segment wholly outside. One clipped to a single point gives a set of
  // one pixel.
  if (!segment) return {};
  return {{int(segment->from.x), int(segment->from.y)}, {int(segment->to.x), int(segment->to.y)}};
}

TEST(ClipSegment, MovesTheOutsideEndsInOrder) {
  EXPECT_EQ(ends_of(clip_segment({-647, 1161}, {1221, -169})),
            (std::set<Pixel>{{639, 245}, {311, 479}}));
  // The line crosses row 479 at x = 310.87. Moving that end first gives 311, as above. Here the
  // other end has already been rounded to (639, 245), and the crossing worked out from there is
  // 310.48, hence 310.
  EXPECT_EQ(ends_of(clip_segment({1221, -169}, {-647, 1161})),
            (std::set<Pixel>{{639, 245}, {310, 479}}));
  // Compared as a Segment and not as a set: one that is already inside also keeps the order of its
  // ends.
  EXPECT_EQ(clip_segment({10, 20}, {30, 40}), (Segment{{10, 20}, {30, 40}}));
  EXPECT_EQ(clip_segment({700, 0}, {800, 479}), std::nullopt);
  // The 16-bit extremes: differences of 65535 and products beyond 32 bits.
  EXPECT_EQ(ends_of(clip_segment({-32768, -32768}, {32767, 32767})),
            (std::set<Pixel>{{0, 0}, {479, 479}}));
  // x + y = -1 passes just outside the corner; x + y = 0 touches it.
  EXPECT_EQ(clip_segment({32767, -32768}, {-32768, 32767}), std::nullopt);
  EXPECT_EQ(ends_of(clip_segment({32767, -32767}, {-32767, 32767})), (std::set<Pixel>{{0, 0}}));
}

TEST_F(Lines, ColourNumbersBecomeAttributes) {
  struct Case {
    std::int16_t colour;
    std::uint8_t attribute;
  };
  services->text.text_color = 4;
  // Apart from -1, the text colour, these results fit the low eight bits capped at 15: 264 gives
  // 8, and -2 gives 254 and so 15. Lines thus accept -2, a colour on which draw_circle stops.
  for (const Case c :
       std::vector<Case>{{-1, 4}, {15, 15}, {29, 15}, {256, 0}, {264, 8}, {-2, 15}}) {
    // Starting from 1 shows that colour 256 really writes a 0.
    set_pixel(picture(), 10, 10, 1);
    draw_line(*services, 10, 10, 10, 10, c.colour);
    EXPECT_EQ(pixel_at(picture(), 10, 10), c.attribute) << "colour " << c.colour;
  }
}

TEST_F(Lines, RaiseTheRevisionOnlyWhenTheyDraw) {
  const std::uint32_t start = picture().revision;
  draw_line(*services, 0, 0, 10, 10, kWhite);
  EXPECT_EQ(picture().revision, start + 1);
  draw_line(*services, -10, -10, -5, -20, kWhite);
  EXPECT_EQ(picture().revision, start + 1);
  // Four sides count as one drawing, so the revision goes up by one only.
  draw_box(*services, 5, 5, 50, 50, kWhite);
  EXPECT_EQ(picture().revision, start + 2);
}

TEST_F(Lines, StopOnAnyCoordinateBeyond32BitsBeforeDrawing) {
  const Single huge = 3e9f;
  // 3e9 is above 2^31 - 1. Each row puts it in another position, so leaving out the check of any
  // one coordinate would show.
  const std::vector<std::vector<Single>> calls = {
      {huge, 0, 10, 10}, {0, huge, 10, 10}, {0, 0, huge, 10}, {0, 0, 10, huge}};
  for (const auto& a : calls) {
    const auto site = std::source_location::current();
    expect_stop(6, site, [&] { draw_line(*services, a[0], a[1], a[2], a[3], kWhite, site); });
    expect_stop(6, site, [&] { draw_box(*services, a[0], a[1], a[2], a[3], kWhite, site); });
  }
}

TEST_F(Lines, BoxesAreFourClippedSides) {
  // Each side is clipped on its own. The box reaching to x = 20000 keeps its top, bottom and left
  // sides without gaining a right one at the picture's edge, and the box one pixel larger than the
  // picture all round shows nothing.
  const std::vector<LineCase> cases = {
      {"wide box, no right edge", 100, 100, 20000, 300,
       joined({row_run(100, 100, 639), row_run(300, 100, 639), column_run(100, 100, 300)})},
      {"corners swapped", 50, 40, 10, 20,
       joined({row_run(20, 10, 50), row_run(40, 10, 50), column_run(10, 20, 40),
               column_run(50, 20, 40)})},
      {"one pixel", 5, 5, 5, 5, {{5, 5}}},
      {"one line", 5, 5, 5, 30, column_run(5, 5, 30)},
      {"around the picture", -1, -1, 640, 480, {}},
      {"on the picture's edges", 0, 0, 639, 479,
       joined({row_run(0, 0, 639), row_run(479, 0, 639), column_run(0, 0, 479),
               column_run(639, 0, 479)})},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    fill_picture(picture(), 0);
    draw_box(*services, c.x1, c.y1, c.x2, c.y2, kWhite);
    EXPECT_EQ(lit(), c.expected);
  }
}

}  // namespace
}  // namespace quombel::testing
