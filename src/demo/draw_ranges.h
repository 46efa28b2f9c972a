#pragma once
// The whole numbers the rules draw, floor(rnd x range), taken in integers.

#include <cstdint>

#include "services/numbers/random.h"
#include "services/services.h"

namespace quombel {

// A random whole number from 0 to kRange - 1: rnd's step, then floor(rnd x
// kRange). Only a range the integers give exactly compiles.
template <std::uint32_t kRange>
double draw_below(Services& services) {
  static_assert(kRange >= 1 && kRange <= kMostWholeRange, "a range past the integers' bound");
  return rnd_below(services, kRange);
}

}  // namespace quombel
