#pragma once

#include <cstdint>

namespace quombel {

// The random generator's state: 24 bits, 327680 (hex 050000) before any reseed.
struct NumberState {
  std::uint32_t random_state = 0x050000;
};

}  // namespace quombel
