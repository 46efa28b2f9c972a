/*
 * Checks the whole-number helpers for segments: a quotient rounded with halves away from zero, and
 * a code telling on which sides a point lies outside the picture.
 */
#include "services/screen/segment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace quombel {
namespace {

TEST(RoundHalfAway, IsTheNearestWholeQuotientWithHalvesAwayFromZero) {
  struct Case {
    std::int64_t n;
    std::int64_t d;
    std::int64_t expected;
  };
  // In the last case 65535 * 131071 / 131070 is 65535.5, so its negative rounds to -65536.
  const std::vector<Case> cases = {
      {5, 2, 3},
      {-5, 2, -3},
      {5, -2, -3},
      {-5, -2, 3},
      {7, 3, 2},
      {-7, 3, -2},
      {8, 3, 3},
      {-8, 3, -3},
      {0, 7, 0},
      {1, 3, 0},
      {-1, 3, 0},
      {3, 2, 2},
      {1, 2, 1},
      {-1, 2, -1},
      {6, 3, 2},
      {-6, -3, 2},
      // Products of two 17-bit differences, far beyond 32 bits.
      {65535LL * 131071, 2, 4294868993LL},
      {-(65535LL * 131071), 131070, -65536},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(round_half_away(c.n, c.d), c.expected) << c.n << " / " << c.d;
  }
}

// Left counts 1, right 2, above 4 and below 8, added up at the corners: (640, 480) gives 2 + 8 =
// 10.
TEST(Outcode, NamesEachSideOfThePicture) {
  EXPECT_EQ(outcode(0, 0), 0);
  EXPECT_EQ(outcode(639, 479), 0);
  EXPECT_EQ(outcode(-1, 0), 1);
  EXPECT_EQ(outcode(640, 0), 2);
  EXPECT_EQ(outcode(0, -1), 4);
  EXPECT_EQ(outcode(0, 480), 8);
  EXPECT_EQ(outcode(-1, -1), 5);
  EXPECT_EQ(outcode(640, 480), 10);
}

}  // namespace
}  // namespace quombel
