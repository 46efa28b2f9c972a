// The demonstration's main loop as the program runs it: on the desktop
// platform, its window open, a drug that no rule ever matches, no delay. Each
// iteration is one pass, counted here rather than from the closing screen's
// count, which stops counting single passes at 2^24. Its baseline is the
// quiet pass's eight random draws (cascade_bench.cpp). Needs an X display
// (DISPLAY); bench/run starts a private Xvfb. Without one it is skipped.
// The drawing flat out (speed 0, drug 0: rules fire, shapes are drawn), with
// --record's recorder or without, is timed the same way, in real time: what
// the recording takes from the commands carried out.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "demo/flow.h"
#include "demo/idle_delay.h"
#include "platform/desktop/desktop_platform.h"
#include "services/numbers/random.h"
#include "services/screen/screen_mode.h"
#include "services/services.h"

namespace quombel {
namespace {

// Passes of the loop on platform, its window open, one an iteration.
void run_passes(benchmark::State& bench, Platform& platform, DemoState& state) {
  const auto services = std::make_unique<Services>(platform);
  // Keys come from the window, as when the program runs from a terminal; the
  // terminal itself is left as it is.
  services->stop.answers_as_keys = true;
  randomize(*services, 1);
  enter_graphics_mode(*services);
  IdlePace pace;
  for (auto _ : bench) {
    if (run_pass(*services, state, pace)) {
      bench.SkipWithError("a key was pressed in the window");
      break;
    }
  }
}

bool has_display(benchmark::State& bench) {
  if (std::getenv("DISPLAY") != nullptr) return true;
  bench.SkipWithError("no X display");
  return false;
}

void BM_RealLoopQuietPass(benchmark::State& bench) {
  if (!has_display(bench)) return;
  const std::unique_ptr<Platform> platform = make_desktop_platform();
  DemoState state;
  state.drug = 2.5;  // no rule ever fires
  run_passes(bench, *platform, state);
}
BENCHMARK(BM_RealLoopQuietPass)->MinTime(3.0);

void BM_RealLoopDrawing(benchmark::State& bench) {
  if (!has_display(bench)) return;
  char path[] = "/tmp/quombel-bench-XXXXXX";
  close(mkstemp(path));
  std::unique_ptr<Recorder> recorder;
  if (bench.range(0) == 1) {
    recorder = std::make_unique<Recorder>();
    std::string reason;
    if (!start_recorder(*recorder, path, reason)) {
      bench.SkipWithError(reason.c_str());
      return;
    }
  }
  {
    const std::unique_ptr<Platform> platform = make_desktop_platform({}, std::move(recorder));
    DemoState state;  // speed 0, drug 0: the drawing flat out
    run_passes(bench, *platform, state);
  }
  unlink(path);
}
BENCHMARK(BM_RealLoopDrawing)->Arg(0)->Arg(1)->MinTime(3.0)->UseRealTime();

}  // namespace
}  // namespace quombel
