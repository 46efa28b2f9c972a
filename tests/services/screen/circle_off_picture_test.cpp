// A circle none of whose points can land in the picture is not walked: the
// picture, its revision and the stops stay as the full walk leaves them.

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "screen_rig.h"
#include "services/screen/circle_walk.h"

namespace quombel::testing {
namespace {

constexpr std::int16_t kWhite = 15;

// Calls visit(x, y) for each point of the drawing's midpoint walk of radius r.
template <typename Visit>
void walk(int r, Visit visit) {
  for (CircleWalk at = start_circle_walk(r);; step_circle_walk(at)) {
    visit(std::int64_t{at.x}, std::int64_t{at.y});
    if (circle_walk_ends(at)) return;
  }
}

// What the drawing skips on rests on this: every point of every radius lies
// at a squared distance from r^2 - r to r^2 + r from the centre.
TEST(CircleWalk, EveryPointLiesWithinTheRingTheSkipAssumes) {
  std::int64_t outside = 0;
  for (std::int64_t r = 0; r <= 32767; ++r) {
    walk(r, [&](std::int64_t x, std::int64_t y) {
      const std::int64_t distance = x * x + y * y;
      outside += distance < r * r - r || distance > r * r + r;
    });
  }
  EXPECT_EQ(outside, 0);
}

// The picture the full walk leaves, each point tested on its own.
std::vector<std::uint8_t> fully_walked(int cx, int cy, int r, std::uint8_t attribute, bool& wrote) {
  std::vector<std::uint8_t> pixels(std::size_t{kPictureWidth} * kPictureHeight, 0);
  wrote = false;
  walk(r, [&](std::int64_t x, std::int64_t y) {
    const std::int64_t points[8][2] = {{cx + x, cy + y}, {cx - x, cy + y}, {cx + x, cy - y},
                                       {cx - x, cy - y}, {cx + y, cy + x}, {cx - y, cy + x},
                                       {cx + y, cy - x}, {cx - y, cy - x}};
    for (const auto& [px, py] : points) {
      if (px >= 0 && px < kPictureWidth && py >= 0 && py < kPictureHeight) {
        pixels[static_cast<std::size_t>(py) * kPictureWidth + px] = attribute;
        wrote = true;
      }
    }
  });
  return pixels;
}

using CirclesOffThePicture = ScreenTest;

// Circles whose ring passes within a few pixels of the picture's nearest
// point or of its farthest corner, from outside and from around it, at every
// size: the drawing must leave what the full walk leaves.
TEST_F(CirclesOffThePicture, LeaveWhatTheFullWalkLeaves) {
  std::mt19937 random(8);
  std::uniform_int_distribution<int> radius_of(0, 32767);
  std::uniform_int_distribution<int> slack_of(-3, 3);
  std::uniform_real_distribution<double> angle_of(0, 2 * std::acos(-1.0));
  std::uniform_int_distribution<int> corner_of(0, 3);
  int drawn = 0;
  int blank = 0;
  for (int i = 0; i < 1200; ++i) {
    const int r = i % 3 == 0 ? radius_of(random) % 400 : radius_of(random);
    const double distance = r + slack_of(random);
    const double angle = angle_of(random);
    // From a corner of the picture, or from its centre: the ring then grazes
    // that corner or, seen from the centre, the nearest edge or farthest corner.
    const int corner = corner_of(random);
    const double from_x = i % 2 == 0 ? (corner & 1) * (kPictureWidth - 1) : 320;
    const double from_y = i % 2 == 0 ? (corner >> 1) * (kPictureHeight - 1) : 240;
    const long cx = std::lround(from_x + distance * std::cos(angle));
    const long cy = std::lround(from_y + distance * std::sin(angle));
    if (cx < -32768 || cx > 32767 || cy < -32768 || cy > 32767) continue;
    SCOPED_TRACE(::testing::Message() << "centre " << cx << "," << cy << " radius " << r);
    bool wrote = false;
    const std::vector<std::uint8_t> expected = fully_walked(int(cx), int(cy), r, kWhite, wrote);
    fill_picture(picture(), 0);
    const std::uint32_t before = picture().revision;
    draw_circle(*services, Single(cx), Single(cy), Single(r), kWhite);
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), picture().pixels.begin()));
    EXPECT_EQ(picture().revision != before, wrote);
    (wrote ? drawn : blank) += 1;
  }
  // Both kinds came up, so both sides of the decision were compared.
  EXPECT_GT(drawn, 50);
  EXPECT_GT(blank, 50);
}

// A circle with nothing to show still stops the program, before drawing, on
// the same arguments as one that shows.
TEST_F(CirclesOffThePicture, StopAsCirclesThatShow) {
  const auto site = std::source_location::current();
  expect_stop(kIllegalFunctionCall, site,
              [&] { draw_circle(*services, 320, 240, 32767, -2, site); });
  expect_stop(kIllegalFunctionCall, site,
              [&] { draw_circle(*services, 320, 240, -0.0f, 1, site); });
  expect_stop(kOverflow, site, [&] { draw_circle(*services, 320, 240, 32767.5f, 1, site); });
  expect_stop(kOverflow, site, [&] { draw_circle(*services, 3e9f, 240, 30000, 1, site); });
}

}  // namespace
}  // namespace quombel::testing
