#pragma once
// The program's error numbers. An error stop prints the number's message and
// ends the process with the number as its exit status; line input shows the
// message of a refused entry and asks again.

#include <cstdint>

namespace quombel {

inline constexpr std::uint8_t kIllegalFunctionCall = 5;
inline constexpr std::uint8_t kOverflow = 6;
inline constexpr std::uint8_t kTypeMismatch = 13;
inline constexpr std::uint8_t kInputPastEndOfFile = 62;

}  // namespace quombel
