/*
 * Checks the path from the clock to the random draws: a time of day becomes Single seconds,
 * randomize folds those into services.numbers.random_state, and rnd advances that state and
 * returns it over 2^24. Expected states are exact integers, so any change in the arithmetic shows
 * up. The clock has to be set before seeding, and seeding has to come before drawing.
 */
#include "services/numbers/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/memory/memory_platform.h"
#include "services/numbers/conversions.h"

namespace quombel {
namespace {

// A state below 2^24 fits a Single's 24-bit significand, so the quotient is exact and EXPECT_EQ
// can compare it.
constexpr double kModulus = 16777216.0;

class RandomTest : public ::testing::Test {
 protected:
  // Takes effect only while given_time is unset, since that replaces the platform's clock. The
  // state's low byte survives seeding, so the result also depends on the state before the call.
  void seed_at(int hours, int minutes, int seconds, int hundredths) {
    platform.time = TimeOfDay{hours, minutes, seconds, hundredths};
    randomize(services, timer_seconds(timer_time_of_day(services)));
  }

  // Draws one number and checks that it is the new state over 2^24.
  void expect_next_state(std::uint32_t state) {
    const Single r = rnd(services);
    EXPECT_EQ(services.numbers.random_state, state);
    EXPECT_EQ(r, state / kModulus) << state;
  }

  // Declared before services, which is constructed from it: members are initialised in this order.
  MemoryPlatform platform;
  Services services{platform};
};

// Around 45296.78 Singles lie 1/256 apart: .78 is 199.68 steps, which rounds to 200, giving
// .78125.
TEST_F(RandomTest, TimerSecondsRoundsHundredthsToNearestSingle) {
  struct Case {
    TimeOfDay time;
    Single expected;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0, 0}, 0.0f},
      {{0, 0, 0, 1}, 0.01f},
      {{12, 0, 0, 50}, 43200.5f},
      {{12, 34, 56, 78}, 45296.78125f},
      {{9, 6, 8, 1}, 32768.01171875f},    // spacing 1/256 from here on
      {{18, 12, 16, 1}, 65536.0078125f},  // spacing 1/128 from here on
      {{23, 59, 59, 99}, 86399.9921875f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(timer_seconds(c.time), c.expected) << c.time.hours << ":" << c.time.minutes;
  }
}

TEST_F(RandomTest, TheGivenTimeOfDayStandsForTheClock) {
  const auto fields = [](const TimeOfDay& t) {
    return std::array{t.hours, t.minutes, t.seconds, t.hundredths};
  };
  platform.time = TimeOfDay{8, 1, 2, 3};
  EXPECT_EQ(fields(timer_time_of_day(services)), (std::array{8, 1, 2, 3})) << "the clock's";
  services.numbers.given_time = TimeOfDay{10, 42, 7, 0};
  EXPECT_EQ(fields(timer_time_of_day(services)), (std::array{10, 42, 7, 0})) << "the given one";
}

TEST_F(RandomTest, RandomizeReplacesBitsEightToTwentyThree) {
  struct Case {
    double value;
    std::uint32_t before;
    std::uint32_t after;
  };
  const std::vector<Case> cases = {
      {43200.5, 0x050000, 5829888},  // 40E5181000000000: 40E5 ^ 1810 = 58F5
      {0.0, 0x050000, 0},
      {86399.9921875, 0x050000, 5704192},      // 40F517FFE0000000: 40F5 ^ 17FF = 570A
      {43200.5, 0x1234AB, 0x58F5AB},           // the low byte stays
      {-1.0, 0x000000, 0xBFF000},              // BFF0000000000000
      {1.0 + 0x12345 * 0x1p-52, 0, 0x3FF000},  // the low 32 bits take no part
  };
  for (const Case& c : cases) {
    // Set for each case because randomize keeps the low byte: 0x1234AB becomes 0x58F5AB, not
    // 0x58F500.
    services.numbers.random_state = c.before;
    randomize(services, c.value);
    EXPECT_EQ(services.numbers.random_state, c.after) << c.value;
  }
}

TEST_F(RandomTest, SeededAtNoonAndAHalf) {
  seed_at(12, 0, 0, 50);
  EXPECT_EQ(services.numbers.random_state, 5829888u);
  const Single first = rnd(services);
  EXPECT_EQ(services.numbers.random_state, 13418435u);
  EXPECT_EQ(first, 13418435 / kModulus);
  EXPECT_EQ(int_floor(first * 6.0), 4);
  expect_next_state(273274);
  expect_next_state(13993045);
}

TEST_F(RandomTest, SeededAtMidnight) {
  // 0.0 has no bits set and the starting state 0x050000 has a zero low byte, so seeding clears the
  // whole state.
  seed_at(0, 0, 0, 0);
  EXPECT_EQ(services.numbers.random_state, 0u);
  expect_next_state(12820163);
}

TEST_F(RandomTest, SeededJustBeforeMidnight) {
  seed_at(23, 59, 59, 99);
  EXPECT_EQ(services.numbers.random_state, 5704192u);
}

TEST_F(RandomTest, SequenceWithoutRandomize) {
  EXPECT_EQ(services.numbers.random_state, 327680u);
  expect_next_state(11837123);
  expect_next_state(8949370);
  expect_next_state(9722709);
}

TEST_F(RandomTest, LargestDrawStaysBelowOne) {
  services.numbers.random_state = 12895468;  // its successor is 2^24 - 1
  const Single r = rnd(services);
  EXPECT_EQ(r, 16777215 / kModulus);
  EXPECT_LT(r, 1.0f);
  // The draw is 1 - 2^-24, and six times that is about 5.9999996, so the floor stays at 5.
  EXPECT_EQ(int_floor(r * 6.0), 5);
  EXPECT_EQ(int_floor(r * 16777216.0), 16777215);
}

TEST_F(RandomTest, FullPeriodMeetsZeroOnceAndNeverOne) {
  const std::uint32_t start = services.numbers.random_state;
  int zeros = 0;
  Single largest = 0;
  for (std::uint32_t i = 0; i < 16777216; ++i) {
    const Single r = rnd(services);
    if (r == 0) ++zeros;
    if (r > largest) largest = r;
    // The last draw is exempt, as the state is due back at start then; an earlier return would
    // mean a shorter period.
    if (i + 1 < 16777216 && services.numbers.random_state == start) FAIL() << "period " << i + 1;
  }
  EXPECT_EQ(zeros, 1);
  EXPECT_EQ(largest, 16777215 / kModulus);
  EXPECT_EQ(services.numbers.random_state, start);
}

}  // namespace
}  // namespace quombel
