#pragma once
// Whether the text of one typed entry is exactly one number, and its value.

#include <cstdint>
#include <string_view>

#include "services/numbers/single.h"

namespace quombel {

struct ParseResult {
  bool accepted = false;
  Single value = 0;               // when accepted
  std::uint8_t error_number = 0;  // when not: 0 not one number, 6 too large, 13 bad suffix
};

// Decimal with optional exponent (E or D) and blanks inside, or an &H, &O or &
// constant, then an optional type suffix ! # % &, then only blanks.
ParseResult parse_number(std::string_view text);

}  // namespace quombel
