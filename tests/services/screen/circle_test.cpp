/*
 * Checks draw_circle pixel by pixel: small radii against written-out offsets, clipped circles
 * against a shifted copy of a whole one, and a very large arc against its distance from the
 * centre. Each drawing goes into the fixture's picture, and lit() returns the set pixels for
 * comparison. The picture keeps what was drawn, so a test that draws repeatedly clears it in
 * between. The last tests cover how arguments are rounded, wrapped and refused.
 */
#include <cmath>
#include <vector>

#include "screen_rig.h"

namespace quombel::testing {
namespace {

constexpr std::int16_t kWhite = 15;

// Offsets from the centre, each taken with every sign combination.
PixelSet around(Pixel centre, std::initializer_list<Pixel> offsets) {
  // A zero offset yields the same pixel for both signs, and the set merges them: {2, 0} gives two
  // pixels, {1, 2} gives four.
  PixelSet pixels;
  for (const auto& [dx, dy] : offsets) {
    for (const int sx : {-1, 1}) {
      for (const int sy : {-1, 1}) pixels.insert({centre.first + sx * dx, centre.second + sy * dy});
    }
  }
  return pixels;
}

PixelSet shifted(const PixelSet& pixels, int dx, int dy) {
  PixelSet moved;
  for (const auto& [x, y] : pixels) {
    const int nx = x + dx;
    const int ny = y + dy;
    // Pixels moved off the picture are dropped, which is the clipping draw_circle is expected to
    // do.
    if (nx >= 0 && nx < kPictureWidth && ny >= 0 && ny < kPictureHeight) moved.insert({nx, ny});
  }
  return moved;
}

using Circles = ScreenTest;

TEST_F(Circles, SmallRadiiSetTheMidpointPixels) {
  struct Case {
    Single radius;
    PixelSet expected;
  };
  const Pixel c{100, 50};
  // Radii round to the nearest whole number with ties to even, so 0.4 draws the single centre
  // pixel and 2.5 the circle of radius 2.
  const std::vector<Case> cases = {
      {0, {c}},
      {0.4f, {c}},
      {1, around(c, {{1, 0}, {0, 1}})},
      {2, around(c, {{2, 0}, {0, 2}, {1, 2}, {2, 1}})},
      {2.5f, around(c, {{2, 0}, {0, 2}, {1, 2}, {2, 1}})},
      {3, around(c, {{3, 0}, {0, 3}, {1, 3}, {3, 1}, {2, 2}})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.radius);
    fill_picture(picture(), 0);
    draw_circle(*services, 100, 50, k.radius, kWhite);
    EXPECT_EQ(lit(), k.expected);
  }
  // Guards the expected sets themselves: 2 + 2 + 4 + 4 pixels here, and four more for {2, 2}
  // below.
  EXPECT_EQ(around(c, {{2, 0}, {0, 2}, {1, 2}, {2, 1}}).size(), 12u);
  EXPECT_EQ(around(c, {{3, 0}, {0, 3}, {1, 3}, {3, 1}, {2, 2}}).size(), 16u);
}

TEST_F(Circles, PointsOutsideThePictureAreSkippedOneByOne) {
  draw_circle(*services, 0, 0, 2, kWhite);
  EXPECT_EQ(lit(), (PixelSet{{2, 0}, {0, 2}, {1, 2}, {2, 1}}));

  // A circle across any edge or corner shows exactly the part inside of the
  // same circle drawn wholly inside.
  fill_picture(picture(), 0);
  draw_circle(*services, 320, 240, 150, kWhite);
  const PixelSet whole = lit();
  // Two of the centres lie outside the picture. With centre x = 149 only the leftmost column of
  // the circle, at x = -1, is cut off.
  const std::vector<Pixel> centres = {{0, 240}, {639, 240}, {320, 0},    {320, 479},
                                      {5, 470}, {700, -20}, {-140, 100}, {149, 240}};
  for (const auto& [x, y] : centres) {
    SCOPED_TRACE(::testing::Message() << "centre " << x << "," << y);
    fill_picture(picture(), 0);
    draw_circle(*services, Single(x), Single(y), 150, kWhite);
    EXPECT_EQ(lit(), shifted(whole, x - 320, y - 240));
  }
}

// How long they take is measured in bench/drawing_bench.cpp.
TEST_F(Circles, LargeCirclesAreRound) {
  // The corners are 400 pixels or less from the centre, so a radius of 1000 passes outside them
  // all and the revision must not move.
  const std::uint32_t start = picture().revision;
  draw_circle(*services, 320, 240, 1000, kWhite);
  EXPECT_TRUE(lit().empty());
  EXPECT_EQ(picture().revision, start);

  // The rightmost point is at x = -32200 + 32767 = 567, so only a nearly vertical arc crosses the
  // picture.
  draw_circle(*services, -32200, 240, 32767, kWhite);
  const PixelSet arc = lit();
  ASSERT_EQ(arc.size(), 480u) << "one pixel in each row, near x = 566";
  for (const auto& [x, y] : arc) {
    const double distance = std::hypot(x + 32200.0, y - 240.0);
    EXPECT_NEAR(distance, 32767, 1.0) << x << "," << y;
  }
}

TEST_F(Circles, WrappedCentresAndTheTextColour) {
  services->text.text_color = 6;
  // The centre wraps at 16 bits, 65546 becoming 10, and colour -1 stands for the current text
  // colour.
  draw_circle(*services, 65536 + 10, 20, 0, -1);
  EXPECT_EQ(lit(), (PixelSet{{10, 20}}));
  EXPECT_EQ(pixel_at(picture(), 10, 20), 6);
  draw_circle(*services, 10, 20, 0, 256);
  EXPECT_EQ(pixel_at(picture(), 10, 20), 0);
}

TEST_F(Circles, CheckCentreColourRadiusSignThenSizeInThatOrder) {
  struct Case {
    const char* name;
    Single x, y, radius;
    std::int16_t colour;
    std::uint8_t error;
  };
  // Most rows have several bad arguments at once, so the error number shows which check came
  // first: 6 for a centre or radius out of range, 5 for the colour or the radius sign. The sign is
  // tested before rounding, as -0.4 would otherwise pass as 0.
  const std::vector<Case> cases = {
      {"centre x first", 3e9f, 3e9f, -1, -2, 6},
      {"centre y next", 0, 3e9f, -1, -2, 6},
      {"colour before radius sign", 0, 0, -1, -2, 5},
      {"colour before radius size", 0, 0, 40000, -2, 5},
      {"sign before size", 0, 0, -40000, 3, 5},
      {"negative zero", 0, 0, -0.0f, 3, 5},
      {"small negative", 0, 0, -0.4f, 3, 5},
      {"halfway above the limit", 0, 0, 32767.5f, 3, 6},
      {"far above the limit", 0, 0, 1e30f, 3, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto site = std::source_location::current();
    expect_stop(c.error, site, [&] { draw_circle(*services, c.x, c.y, c.radius, c.colour, site); });
  }
  // 32767.4 rounds down to the limit of 32767 and is accepted, where 32767.5 above is not.
  EXPECT_FALSE(run([&] { draw_circle(*services, 0, 0, 32767.4f, -1); }).ended);
  EXPECT_FALSE(run([&] { draw_circle(*services, 0, 0, 5, -1); }).ended);
}

}  // namespace
}  // namespace quombel::testing
