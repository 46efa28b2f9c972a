#include "platform/desktop/window/bell.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quombel {
namespace {

TEST(BeepSamples, ATenthOfASecondNear800HertzAtAModestVolume) {
  for (const int rate : {22050, 44100, 48000}) {
    const std::vector<std::int16_t> samples = beep_samples(rate);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(rate / 10)) << rate;
    int loudest = 0;
    int sign_changes = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      loudest = std::max(loudest, std::abs(int{samples[i]}));
      if (i > 0 && (samples[i] > 0) != (samples[i - 1] > 0) && samples[i] != 0 &&
          samples[i - 1] != 0) {
        ++sign_changes;
      }
    }
    // Two sign changes a period: 160 in a tenth of a second at 800 Hz.
    EXPECT_NEAR(sign_changes, 160, 4) << rate;
    EXPECT_GT(loudest, 3000) << rate;
    EXPECT_LT(loudest, 10000) << rate;
    // Eased in and out: no click at either end.
    EXPECT_EQ(samples.front(), 0) << rate;
    EXPECT_EQ(samples.back(), 0) << rate;
    EXPECT_LT(std::abs(int{samples[1]}), loudest / 4) << rate;
  }
}

}  // namespace
}  // namespace quombel
