#include "demo/idle_delay.h"

#include <algorithm>
#include <cmath>

#include "services/input/keyboard.h"
#include "services/numbers/conversions.h"
#include "services/stop/stop.h"

namespace quombel {

double idle_steps(Single limit) {
  if (!(limit >= 1)) return 0;
  return std::floor(static_cast<double>(limit));
}

void idle_delay(Services& services, DemoState& state, IdlePace& pace) {
  const double steps = idle_steps(state.speed);
  // The counter as the counted loop leaves it; counted in double, since a
  // Single stops growing at 2^24 and the loop would never end.
  state.x = to_single(services, steps + 1);
  if (steps == 0) return;

  Platform& platform = services.platform;
  // Beyond a day the delay only ends with a key, a closed window or a signal.
  constexpr double kLongest = std::chrono::hours(24) / kIdleStep;
  // A deadline no run reaches, two days short of the clock's end so that a
  // backend adding its own periods to it cannot overflow.
  constexpr MonotonicTime kNoDeadline = MonotonicTime::max() - std::chrono::hours(48);
  if (steps > kLongest) {
    sleep_until_key(services, kNoDeadline);
    pace.owed = {};
    return;
  }
  // The time spent drawing between two delays is not taken off what is owed.
  pace.owed += kIdleStep * static_cast<std::int64_t>(steps);
  if (pace.owed < kShortestSleep) return;
  const MonotonicTime start = platform.now();
  const MonotonicTime deadline = start + pace.owed;
  sleep_until_key(services, deadline);
  const MonotonicTime after = platform.now();
  // Cut short by a key: what is left of the delay is not owed any more.
  if (after < deadline) {
    pace.owed = {};
    return;
  }
  pace.owed = std::max<std::chrono::nanoseconds>(pace.owed - (after - start), -kOversleepCredit);
}

}  // namespace quombel
