#pragma once
// How unrounded intermediate values (double) become whole numbers, Singles and
// 16-bit integers. Rounding is to nearest, ties to even, except int_floor.
// The main loop converts on every pass, so the conversions are inline here and
// only their stops are out of line.

#include <cmath>
#include <cstdint>
#include <optional>
#include <source_location>

#include "services/numbers/single.h"
#include "services/services.h"

namespace quombel {

// Stops with error 6 ("Overflow") naming site.
[[noreturn]] void overflow_stop(Services& services, std::source_location site);

// The largest whole number not above value, exact and unrounded.
inline double int_floor(double value) {
  return std::floor(value);
}

// The nearest whole number, ties to even, as std::nearbyint gives it in the
// default rounding mode, but without its library call; a zero may lose its
// sign. Adding 2^52 with the value's sign leaves no bit for a fraction, so the
// sum is rounded to a whole number and taking 2^52 off again is exact; from
// 2^52 on every double is whole already.
inline double nearest_whole(double value) {
  constexpr double kNoFraction = 0x1p52;
  if (!(std::fabs(value) < kNoFraction)) return value;
  const double shift = std::copysign(kNoFraction, value);
  return (value + shift) - shift;
}

// Nearest Single, ties to even; nullopt when the rounded magnitude exceeds
// the largest finite Single. Tiny values become subnormals or zero.
inline std::optional<Single> narrow_to_single(double value) {
  // Halfway between the largest finite Single and 2^128: from here on the
  // nearest Single, ties to even, is infinity. Written so that an infinity or
  // a NaN, which no Single result may carry, counts as too large as well.
  constexpr double kSingleOverflow = 0x1.ffffffp+127;
  if (!(std::fabs(value) < kSingleOverflow)) return std::nullopt;
  return static_cast<Single>(value);
}

// narrow_to_single, stopping with error 6 ("Overflow") when it does not fit.
inline Single to_single(Services& services, double value,
                        std::source_location site = std::source_location::current()) {
  const std::optional<Single> single = narrow_to_single(value);
  if (!single) overflow_stop(services, site);
  return *single;
}

// Nearest whole number, ties to even; error 6 when it lies outside -32768..32767.
inline std::int16_t round_to_int16(Services& services, double value,
                                   std::source_location site = std::source_location::current()) {
  const double whole = nearest_whole(value);
  if (!(whole >= -32768.0 && whole <= 32767.0)) overflow_stop(services, site);
  return static_cast<std::int16_t>(whole);
}

}  // namespace quombel
