#pragma once

#include <chrono>
#include <cstdint>

#include "demo/demo_state.h"
#include "platform/platform.h"
#include "services/services.h"

namespace quombel {

// The real time one counted step of the idle delay stands for: the pace of the
// machines this demonstration was first written for.
inline constexpr std::chrono::nanoseconds kIdleStep{10'000};

// Delays shorter than this are owed rather than slept, and paid together.
inline constexpr std::chrono::milliseconds kShortestSleep{1};

// When the owed delay has been paid up to.
struct IdlePace {
  MonotonicTime paid_until{};
};

// Steps of the counted delay for a limit: none below 1, else its whole part.
double idle_steps(Single limit);

// The idle delay with the value of speed as its limit: x goes from 1 to one
// above the last step, and the steps take their real time, slept in pieces of
// at least a millisecond. A waiting key, a closed window or a termination
// signal ends the sleep early.
void idle_delay(Services& services, DemoState& state, IdlePace& pace);

}  // namespace quombel
