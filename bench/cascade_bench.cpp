// Costs of the demonstration's own work: a pass of the cascade in which no rule
// fires, and a whole burst, each next to a baseline of the same work without
// the cascade's bookkeeping, measured in the same run.

#include <benchmark/benchmark.h>

#include <memory>

#include "demo/cascade.h"
#include "demo/flow.h"
#include "platform/memory/memory_platform.h"
#include "services/numbers/random.h"
#include "services/screen/graphics.h"
#include "services/screen/screen_mode.h"
#include "services/stop/stop.h"

namespace quombel {
namespace {

struct Rig {
  MemoryPlatform platform;
  std::unique_ptr<Services> services = std::make_unique<Services>(platform);
  DemoState state;
  Rig() {
    start_stop_service(*services);
    enter_graphics_mode(*services);
  }
};

// A quiet pass of the main loop: the count, eight test draws, a look at the
// keyboard; no delay at speed 0.
void BM_QuietPass(benchmark::State& bench) {
  Rig rig;
  rig.state.drug = 2.5;  // no rule ever fires
  IdlePace pace;
  for (auto _ : bench) benchmark::DoNotOptimize(run_pass(*rig.services, rig.state, pace));
}
BENCHMARK(BM_QuietPass);

// Baseline: the eight random numbers alone, each looked at as it comes.
void BM_QuietPass_BaselineEightDraws(benchmark::State& bench) {
  Rig rig;
  for (auto _ : bench) {
    for (int i = 0; i < 8; ++i) benchmark::DoNotOptimize(rnd(*rig.services));
  }
}
BENCHMARK(BM_QuietPass_BaselineEightDraws);

// A leaner baseline: the eight numbers as the rules' tests draw them, only
// their sum looked at, so that the generator's state may stay in a register
// as it does in the pass.
void BM_QuietPass_BaselineEightDrawsSummed(benchmark::State& bench) {
  Rig rig;
  Services& services = *rig.services;
  for (auto _ : bench) {
    const double sum = rnd_below(services, 6) + rnd_below(services, 11) + rnd_below(services, 16) +
                       rnd_below(services, 50) + rnd_below(services, 10000) +
                       rnd_below(services, 9999999) + rnd_below(services, 50000) +
                       rnd_below(services, 20000);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_QuietPass_BaselineEightDrawsSummed);

// A burst as the cascade runs it: five draws, conversions and a line, 4000 times.
void BM_BurstPass(benchmark::State& bench) {
  Rig rig;
  rig.state.drug = 15000;
  std::uint32_t firing = 0;  // a generator state whose eighth draw fires the burst
  for (std::uint32_t s = 0;; ++s) {
    rig.services->numbers.random_state = s;
    for (int i = 0; i < 7; ++i) rnd(*rig.services);
    if (static_cast<int>(rnd(*rig.services) * 20000.0) == 15000) {
      firing = s;
      break;
    }
  }
  for (auto _ : bench) {
    rig.services->numbers.random_state = firing;
    rig.state.command_count = 0;
    benchmark::DoNotOptimize(run_cascade(*rig.services, rig.state));
  }
}
BENCHMARK(BM_BurstPass)->Unit(benchmark::kMicrosecond);

// Baseline: the same 4000 lines handed straight to the drawing.
void BM_BurstPass_BaselineLinesOnly(benchmark::State& bench) {
  Rig rig;
  for (auto _ : bench) {
    rig.services->numbers.random_state = 12345;
    for (int i = 0; i < 4000; ++i) {
      const Single x = static_cast<Single>(static_cast<int>(rnd(*rig.services) * 700.0));
      const Single y = static_cast<Single>(static_cast<int>(rnd(*rig.services) * 700.0));
      const Single ex = x + static_cast<Single>(static_cast<int>(rnd(*rig.services) * 200.0));
      const Single ey = y + static_cast<Single>(static_cast<int>(rnd(*rig.services) * 200.0));
      const auto colour = static_cast<std::int16_t>(rnd(*rig.services) * 15.0);
      draw_line(*rig.services, x, y, ex, ey, colour);
    }
  }
}
BENCHMARK(BM_BurstPass_BaselineLinesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quombel
