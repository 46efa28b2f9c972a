#pragma once

#include <string>

#include "services/numbers/single.h"

namespace quombel {

// The list format of a Single: sign position, 7 significant digits, fixed
// form up to 7 digits either side of the point, exponent form beyond.
std::string format_number(Single value);

}  // namespace quombel
