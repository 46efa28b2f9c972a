#pragma once
// The whole numbers the rules draw, floor(rnd x range), taken in integers.

#include <algorithm>
#include <array>
#include <cstdint>

#include "services/numbers/random.h"
#include "services/services.h"

namespace quombel {

// Every range the rules draw from: the rules' tests, the circle's centre and
// radius, the corners of lines and boxes, the sweep's step, the colours, the
// burst's lines. For each, the demonstration's tests show over every state of
// the generator that the integers give the number of the product in double.
inline constexpr std::array<std::uint32_t, 17> kDrawRanges = {
    6, 11, 16, 50, 10000, 9999999, 50000, 20000, 600, 20, 15, 750, 500, 7, 1000, 700, 200};

// A random whole number from 0 to kRange - 1: rnd's step, then floor(rnd x
// kRange). Only a range of kDrawRanges compiles.
template <std::uint32_t kRange>
double draw_below(Services& services) {
  static_assert(std::find(kDrawRanges.begin(), kDrawRanges.end(), kRange) != kDrawRanges.end(),
                "a range the tests have not checked");
  return rnd_below(services, kRange);
}

}  // namespace quombel
