#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace quombel {

// The random generator's state: 24 bits, 327680 (hex 050000) before any
// reseed; and the time of day a replayed run is seeded from, when one is named.
struct NumberState {
  std::uint32_t random_state = 0x050000;
  std::optional<TimeOfDay> given_time;
};

}  // namespace quombel
