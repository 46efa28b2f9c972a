#pragma once
// How unrounded intermediate values (double) become whole numbers, Singles and
// 16-bit integers. Rounding is to nearest, ties to even, except int_floor.

#include <cstdint>
#include <optional>
#include <source_location>

#include "services/numbers/single.h"
#include "services/services.h"

namespace quombel {

// The largest whole number not above value, exact and unrounded.
double int_floor(double value);

// Nearest Single, ties to even; nullopt when the rounded magnitude exceeds
// the largest finite Single. Tiny values become subnormals or zero.
std::optional<Single> narrow_to_single(double value);

// narrow_to_single, stopping with error 6 ("Overflow") when it does not fit.
Single to_single(Services& services, double value,
                 std::source_location site = std::source_location::current());

// Nearest whole number, ties to even; error 6 when it lies outside -32768..32767.
std::int16_t round_to_int16(Services& services, double value,
                            std::source_location site = std::source_location::current());

}  // namespace quombel
