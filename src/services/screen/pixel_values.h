#pragma once
// How the demonstration's Single coordinates and 16-bit colour numbers become
// pixel coordinates and colour attributes.

#include <cstdint>
#include <source_location>

#include "services/numbers/single.h"
#include "services/services.h"

namespace quombel {

// Rounds to nearest, ties to even; error 6 beyond the 32-bit range, then
// wraps into 16 bits (40000 gives -25536).
std::int16_t pixel_coordinate(Services& services, Single value,
                              std::source_location site = std::source_location::current());

// -1 is the current text colour; otherwise the low 8 bits, above 15 taken as 15.
std::uint8_t pixel_colour(const TextState& text, std::int16_t colour);

}  // namespace quombel
