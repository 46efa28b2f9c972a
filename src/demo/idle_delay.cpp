#include "demo/idle_delay.h"

#include <cmath>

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
  const MonotonicTime now = platform.now();
  if (pace.paid_until < now) pace.paid_until = now;
  // Beyond a day the delay only ends with a key; keep the clock from overflowing.
  constexpr double kLongest = std::chrono::hours(24) / kIdleStep;
  const MonotonicTime far_future = MonotonicTime::max() - std::chrono::hours(24);
  if (steps > kLongest || pace.paid_until >= far_future - std::chrono::hours(24)) {
    pace.paid_until = far_future;
  } else {
    pace.paid_until += kIdleStep * static_cast<std::int64_t>(steps);
  }
  if (pace.paid_until - now < kShortestSleep) return;
  platform.wait_until(pace.paid_until);
  const MonotonicTime after = platform.now();
  // Cut short by a key: what is left of the delay is not owed any more.
  if (after < pace.paid_until) pace.paid_until = after;
  check_outside_requests(services);
}

}  // namespace quombel
