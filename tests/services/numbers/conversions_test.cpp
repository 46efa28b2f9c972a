/*
 * Checks the conversions from double to whole numbers, Single and 16-bit integers against tables
 * of exact results, and nearest_whole against std::nearbyint over a large generated set. The plain
 * functions are called directly, while to_single and round_to_int16 also take the Services,
 * because a value they cannot represent ends the run with status 6 and prints Overflow. Their
 * tests share a fixture whose in-memory platform collects that text. Where a conversion rounds,
 * ties go to the even neighbour, so the tables crowd around halves and range limits.
 */
#include "services/numbers/conversions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <vector>

#include "platform/memory/memory_platform.h"
#include "support/process_end.h"

namespace quombel {
namespace {

class ConversionsTest : public ::testing::Test {
 protected:
  // Must stay declared before services, which is constructed from it: members are initialised in
  // declaration order.
  MemoryPlatform platform;
  Services services{platform};
};

// 4503599627370495.5 is 2^52 - 0.5, the largest double that still has a fraction. 1e300 fits no
// 64-bit integer and has to come back unchanged, which rules out a floor by way of an integer
// conversion.
TEST(IntFloor, RoundsDownExactly) {
  struct Case {
    double value;
    double expected;
  };
  const std::vector<Case> cases = {
      {2.7, 2},
      {-0.5, -1},
      {-3, -3},
      {0.99999994, 0},
      {-0.0000001, -1},
      {1e300, 1e300},
      {4503599627370495.5, 4503599627370495},
      {16777215.0 / 16777216.0 * 16777216.0, 16777215},
  };
  for (const Case& c : cases) EXPECT_EQ(int_floor(c.value), c.expected) << c.value;
}

// nearest_whole stands in for std::nearbyint: the same number everywhere,
// the sign of a zero aside (no caller keeps it).
TEST(NearestWhole, AgreesWithTheLibrarysRounding) {
  // From 2^52 on every double is whole, so values lie on both sides of that point.
  // 0.49999999999999994 is the last double below one half: adding 0.5 to it already rounds to 1,
  // so a floor(x + 0.5) would fail here.
  std::vector<double> values = {0x1p52,
                                -0x1p52,
                                0x1p52 - 0.5,
                                -(0x1p52 - 0.5),
                                0x1p52 + 1,
                                0x1p53 + 2,
                                0x1p51 + 0.5,
                                -(0x1p51 + 0.5),
                                0x1p51 - 0.5,
                                DBL_MAX,
                                -DBL_MAX,
                                DBL_MIN,
                                -DBL_MIN,
                                4.9e-324,
                                0.49999999999999994,
                                -0.49999999999999994,
                                2147483647.5,
                                -2147483648.5,
                                32767.5,
                                -32768.5,
                                HUGE_VAL,
                                -HUGE_VAL};
  // Every half and its neighbours across and beyond the 16-bit range.
  for (int k = -70000; k <= 70000; ++k) {
    const double half = k + 0.5;
    // The neighbours one step off the half must round to the nearer whole number and not be taken
    // for ties. For 2.5 the half gives 2, the double just above it 3.
    values.insert(values.end(), {half, std::nextafter(half, 0), std::nextafter(half, 1e9),
                                 std::nextafter(half, -1e9), static_cast<double>(k)});
  }
  // Random bit patterns, every magnitude.
  std::uint64_t bits = 88172645463325252u;
  for (int i = 0; i < 200000; ++i) {
    // A xorshift step is reversible, so a nonzero start never reaches zero. The patterns can also
    // be infinities and NaNs, which the loop below allows for.
    bits ^= bits << 13;
    bits ^= bits >> 7;
    bits ^= bits << 17;
    values.push_back(std::bit_cast<double>(bits));
  }
  for (const double value : values) {
    const double expected = std::nearbyint(value);
    const double got = nearest_whole(value);
    // NaN compares unequal even to itself, so it needs its own check.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(got)) << value;
    } else {
      EXPECT_EQ(got, expected) << std::hexfloat << value;
    }
  }
  EXPECT_TRUE(std::isnan(nearest_whole(std::nan(""))));
}

TEST(NarrowToSingle, NearestSingleTiesToEven) {
  struct Case {
    double value;
    Single expected;
  };
  const float smallest = std::ldexp(1.0f, -149);
  // 1.0 + 3 * 2^-24 lies halfway between 1 + 2^-23 and 1 + 2^-22 and goes up, since the latter has
  // the even significand. Results below the normal range stay subnormal instead of being flushed
  // to zero.
  const std::vector<Case> cases = {
      {16777217, 16777216.0f},
      {16777219, 16777220.0f},  // halfway, to the even neighbour above
      {-16777217, -16777216.0f},
      {0.1, 0.100000001490116f},
      {1.0 + std::ldexp(1.0, -24), 1.0f},  // halfway, to the even neighbour below
      {1.0 + 3 * std::ldexp(1.0, -24), 1.0f + std::ldexp(1.0f, -22)},
      {FLT_MAX, FLT_MAX},
      {0x1.fffffefffffffp+127, FLT_MAX},  // just below halfway to 2^128
      {-0x1.fffffefffffffp+127, -FLT_MAX},
      {1e-40, std::ldexp(71362.0f, -149)},
      {std::ldexp(0.75, -149), smallest},
      {std::ldexp(0.5, -149), 0.0f},  // halfway between zero and the smallest subnormal
      {1e-50, 0.0f},
  };
  for (const Case& c : cases) {
    const std::optional<Single> single = narrow_to_single(c.value);
    ASSERT_TRUE(single.has_value()) << c.value;
    EXPECT_EQ(*single, c.expected) << c.value;
  }
  EXPECT_EQ(std::fpclassify(*narrow_to_single(1e-40)), FP_SUBNORMAL);
}

TEST(NarrowToSingle, TooLargeHasNoSingle) {
  // 0x1.ffffffp+127 is exactly halfway from FLT_MAX to 2^128. The tie would go to 2^128, so this
  // is the smallest magnitude without a Single. Infinities and NaN have none either.
  const std::vector<double> cases = {1e40,    -1e40,    0x1.ffffffp+127, -0x1.ffffffp+127,
                                     DBL_MAX, HUGE_VAL, -HUGE_VAL,       NAN};
  for (const double value : cases) EXPECT_FALSE(narrow_to_single(value).has_value()) << value;
}

TEST_F(ConversionsTest, ToSingleStopsWithOverflow) {
  EXPECT_EQ(to_single(services, 16777217), 16777216.0f);
  EXPECT_EQ(to_single(services, 1e-40), std::ldexp(71362.0f, -149));
  EXPECT_TRUE(platform.stdout_text.empty());

  // The printed text is read after the stop, so exit_status_of has to return here with the fixture
  // still alive.
  EXPECT_EQ(testing::exit_status_of([&] { to_single(services, 1e40); }), 6);
  EXPECT_NE(platform.stdout_text.find("Overflow"), std::string::npos) << platform.stdout_text;
}

TEST_F(ConversionsTest, RoundToInt16TiesToEven) {
  struct Case {
    double value;
    std::int16_t expected;
  };
  // The range applies to the rounded number: -32768.5 is below the smallest value but ties to
  // -32768 and is accepted.
  const std::vector<Case> cases = {
      {0.5, 0},       {1.5, 2},         {2.5, 2},         {3.5, 4},           {-0.5, 0},
      {-2.5, -2},     {14.5, 14},       {15.5, 16},       {2.7, 3},           {-2.7, -3},
      {2.5000001, 3}, {32767.4, 32767}, {32766.5, 32766}, {-32768.5, -32768}, {-32767.5, -32768},
  };
  for (const Case& c : cases) EXPECT_EQ(round_to_int16(services, c.value), c.expected) << c.value;
  EXPECT_TRUE(platform.stdout_text.empty());
}

TEST_F(ConversionsTest, RoundToInt16StopsOutsideRangeAfterRounding) {
  // 32767.5 ties to the even 32768 and so falls outside, unlike -32768.5 at the other end.
  const std::vector<double> cases = {32767.5, -32768.6, 32768, -32769, 1e10, -1e300, NAN};
  for (const double value : cases) {
    // Without this, the message left by the previous value would satisfy the search below.
    platform.stdout_text.clear();
    EXPECT_EQ(testing::exit_status_of([&] { round_to_int16(services, value); }), 6) << value;
    EXPECT_NE(platform.stdout_text.find("Overflow"), std::string::npos) << value;
  }
}

}  // namespace
}  // namespace quombel
