#include "services/numbers/conversions.h"

#include <cmath>

#include "services/stop/stop.h"

namespace quombel {

namespace {

// Halfway between the largest finite Single and 2^128: from here on the
// nearest Single, ties to even, is infinity.
constexpr double kSingleOverflow = 0x1.ffffffp+127;

}  // namespace

double int_floor(double value) {
  return std::floor(value);
}

std::optional<Single> narrow_to_single(double value) {
  // Written so that an infinity or a NaN, which no Single result may carry,
  // counts as too large as well.
  if (!(std::fabs(value) < kSingleOverflow)) return std::nullopt;
  return static_cast<Single>(value);
}

Single to_single(Services& services, double value, std::source_location site) {
  const std::optional<Single> single = narrow_to_single(value);
  if (!single) error_stop(services, kOverflow, site);
  return *single;
}

std::int16_t round_to_int16(Services& services, double value, std::source_location site) {
  // The default rounding mode rounds halfway cases to the even neighbour.
  const double whole = std::nearbyint(value);
  if (!(whole >= -32768.0 && whole <= 32767.0)) error_stop(services, kOverflow, site);
  return static_cast<std::int16_t>(whole);
}

}  // namespace quombel
