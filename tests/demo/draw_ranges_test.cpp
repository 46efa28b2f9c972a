// The rules take floor(rnd x range) in integers; for every state of the
// generator, that is the number the product in double gives, at the ends of
// the ranges draw_below takes and at every range the rules draw from.

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "demo/draw_ranges.h"
#include "platform/memory/memory_platform.h"
#include "services/numbers/conversions.h"
#include "services/numbers/random.h"

namespace quombel {
namespace {

TEST(DrawRanges, IntegersGiveTheFloorOfTheProductForEveryState) {
  // The rules' tests, the circle's centre and radius, the corners of lines
  // and boxes, the sweep's step, the colours, the burst's lines.
  constexpr std::uint32_t kRulesRanges[] = {6,  11, 16,  50,  10000, 9999999, 50000, 20000, 600,
                                            20, 15, 750, 500, 7,     1000,    700,   200};
  std::vector<std::uint32_t> ranges = {1, kMostWholeRange};
  ranges.insert(ranges.end(), std::begin(kRulesRanges), std::end(kRulesRanges));
  for (const std::uint32_t range : ranges) {
    SCOPED_TRACE(range);
    std::uint32_t wrong = 0;
    for (std::uint32_t state = 0; state < (1u << 24); ++state) {
      const double product = static_cast<double>(random_fraction(state)) * range;
      wrong += random_whole(state, range) != int_floor(product);
    }
    EXPECT_EQ(wrong, 0u);
  }
}

// rnd_below is rnd's step with that floor.
TEST(DrawRanges, RndBelowAdvancesAsRndDoes) {
  MemoryPlatform platform;
  Services a{platform};
  Services b{platform};
  a.numbers.random_state = b.numbers.random_state = 0x123456;
  for (int i = 0; i < 1000; ++i) {
    const double below = rnd_below(a, 700);
    EXPECT_EQ(below, int_floor(static_cast<double>(rnd(b)) * 700));
    EXPECT_EQ(a.numbers.random_state, b.numbers.random_state);
  }
}

}  // namespace
}  // namespace quombel
