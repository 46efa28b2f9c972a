#pragma once
// The time of day and the 24-bit linear congruential generator.

#include "services/numbers/single.h"
#include "services/services.h"

namespace quombel {

// Seconds since local midnight with hundredths, rounded to the nearest Single.
Single timer_seconds(Services& services);

// Replaces bits 8 to 23 of the state by the high 16 bits of value's binary64
// pattern XOR the next 16; does not advance the generator.
void randomize(Services& services, double value);

// Advances the state one step and answers state / 2^24, from 0 below 1.
Single rnd(Services& services);

}  // namespace quombel
