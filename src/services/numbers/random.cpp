#include "services/numbers/random.h"

#include <bit>
#include <cstdint>

namespace quombel {

namespace {

constexpr std::uint64_t kMultiplier = 16598013;  // FD43FD
constexpr std::uint64_t kIncrement = 12820163;   // C39EC3
constexpr std::uint32_t kStateMask = 0xFFFFFF;   // modulus 2^24
constexpr Single kModulus = 16777216.0f;

}  // namespace

Single timer_seconds(Services& services) {
  const TimeOfDay time = services.platform.time_of_day();
  const int hundredths =
      ((time.hours * 60 + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
  // Going through double first cannot change the nearest Single: no quotient
  // of hundredths lies close enough to a halfway point between two Singles.
  return static_cast<Single>(hundredths / 100.0);
}

void randomize(Services& services, double value) {
  const auto pattern = std::bit_cast<std::uint64_t>(value);
  const auto high = static_cast<std::uint32_t>(pattern >> 48) & 0xFFFF;
  const auto middle = static_cast<std::uint32_t>(pattern >> 32) & 0xFFFF;
  std::uint32_t& state = services.numbers.random_state;
  state = ((high ^ middle) << 8) | (state & 0xFF);
}

Single rnd(Services& services) {
  std::uint32_t& state = services.numbers.random_state;
  state = static_cast<std::uint32_t>((state * kMultiplier + kIncrement) & kStateMask);
  // A 24-bit whole number over 2^24 is exact in a Single.
  return static_cast<Single>(state) / kModulus;
}

}  // namespace quombel
