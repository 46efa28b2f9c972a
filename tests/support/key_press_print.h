#pragma once
// Readable key presses in test failures.

#include <ostream>

#include "platform/platform.h"

namespace quombel {

inline void PrintTo(const KeyPress& press, std::ostream* out) {
  *out << "(" << int{press.character} << "," << int{press.scan} << ")";
}

}  // namespace quombel
