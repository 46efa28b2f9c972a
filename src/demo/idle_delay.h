#pragma once

#include <chrono>
#include <cstdint>

#include "demo/demo_state.h"
#include "platform/platform.h"
#include "services/services.h"

namespace quombel {

// The real time one counted step of the idle delay stands for. At this pace a
// speed of 100 waits a millisecond a quiet pass and 100000 a second, so that
// the speeds a user types span the range from flat out to a slow crawl.
inline constexpr std::chrono::nanoseconds kIdleStep{10'000};

// Delays shorter than this are owed rather than slept, and paid together.
inline constexpr std::chrono::milliseconds kShortestSleep{1};

// A sleep may end later than asked; up to this much of the extra is taken off
// the next delay, so that the steps keep their pace.
inline constexpr std::chrono::milliseconds kOversleepCredit{2};

// The delay owed and not slept yet; below zero after a sleep ran long.
struct IdlePace {
  std::chrono::nanoseconds owed{0};
};

// Steps of the counted delay for a limit: none below 1, else its whole part.
double idle_steps(Single limit);

// The idle delay with the value of speed as its limit: x goes from 1 to one
// above the last step, and the steps take their real time, slept in pieces of
// at least a millisecond. A key that inkey would report, a closed window or a
// termination signal ends the sleep early.
void idle_delay(Services& services, DemoState& state, IdlePace& pace);

}  // namespace quombel
