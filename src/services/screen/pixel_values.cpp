// How the demonstration's Single coordinates and 16-bit colour numbers become
// pixel coordinates and colour attributes.

#include "services/screen/pixel_values.h"

#include "services/numbers/conversions.h"
#include "services/stop/stop.h"

namespace quombel {

std::int16_t pixel_coordinate(Services& services, Single value, std::source_location site) {
  // Halves go to the even neighbour; every Single is exact as a double, so
  // this is the one rounding step.
  const double whole = nearest_whole(static_cast<double>(value));
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) error_stop(services, kOverflow, site);
  // Between the 16-bit and the 32-bit range coordinates wrap: the low 16 bits.
  const auto wide = static_cast<std::int32_t>(whole);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(wide)));
}

std::uint8_t pixel_colour(const TextState& text, std::int16_t colour) {
  if (colour == -1) return text.text_color;
  const auto low = static_cast<std::uint8_t>(static_cast<std::uint16_t>(colour));
  return low <= 15 ? low : 15;
}

}  // namespace quombel
