// The rules take floor(rnd x range) in integers; for every range they draw
// from and every state of the generator, that is the number the product in
// double gives.

#include <gtest/gtest.h>

#include "demo/draw_ranges.h"
#include "platform/memory/memory_platform.h"
#include "services/numbers/conversions.h"
#include "services/numbers/random.h"

namespace quombel {
namespace {

TEST(DrawRanges, IntegersGiveTheFloorOfTheProductForEveryState) {
  for (const std::uint32_t range : kDrawRanges) {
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
