// The demonstration's main loop as the program runs it: on the desktop
// platform, its window open, a drug that no rule ever matches, no delay. Each
// iteration is one pass, counted here rather than from the closing screen's
// count, which stops counting single passes at 2^24. Its baseline is the
// quiet pass's eight random draws (cascade_bench.cpp). Needs an X display
// (DISPLAY); bench/run starts a private Xvfb. Without one it is skipped.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "demo/flow.h"
#include "demo/idle_delay.h"
#include "platform/desktop/desktop_platform.h"
#include "services/screen/screen_mode.h"
#include "services/services.h"

namespace quombel {
namespace {

void BM_RealLoopQuietPass(benchmark::State& bench) {
  if (std::getenv("DISPLAY") == nullptr) {
    bench.SkipWithError("no X display");
    return;
  }
  const std::unique_ptr<Platform> platform = make_desktop_platform();
  const auto services = std::make_unique<Services>(*platform);
  // Keys come from the window, as when the program runs from a terminal; the
  // terminal itself is left as it is.
  services->stop.answers_as_keys = true;
  enter_graphics_mode(*services);
  DemoState state;
  state.drug = 2.5;  // no rule ever fires
  IdlePace pace;
  for (auto _ : bench) {
    if (run_pass(*services, state, pace)) {
      bench.SkipWithError("a key was pressed in the window");
      break;
    }
  }
}
BENCHMARK(BM_RealLoopQuietPass)->MinTime(3.0);

}  // namespace
}  // namespace quombel
