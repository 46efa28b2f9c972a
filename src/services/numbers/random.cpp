#include "services/numbers/random.h"

#include <bit>
#include <cstdint>
#include <optional>

namespace quombel {

TimeOfDay timer_time_of_day(Services& services) {
  const std::optional<TimeOfDay>& given = services.numbers.given_time;
  return given ? *given : services.platform.time_of_day();
}

Single timer_seconds(const TimeOfDay& time) {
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

}  // namespace quombel
