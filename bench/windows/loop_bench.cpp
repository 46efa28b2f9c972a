// The drawing flat out (speed 0, drug 0) in the Windows window, recorded or
// not, one after the other: the passes carried out a second of the clock on
// the wall, which is what the recording's compressors beside the drawing
// take from it. Run under Wine by bench/run, beside the desktop's
// BM_RealLoopDrawing.
//
//     loop_bench SECONDS RUNS FILE   prints, RUNS times: not PASSES/S, recorded PASSES/S
//                                    (the recording into FILE, removed after)

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "demo/flow.h"
#include "demo/idle_delay.h"
#include "platform/win32/win32_platform.h"
#include "services/numbers/random.h"
#include "services/screen/screen_mode.h"
#include "services/services.h"

namespace {

// Passes a second over seconds, recorded into path when it is not empty; -1
// when the recording cannot start or a key ends the run.
double passes_a_second(double seconds, const std::string& path) {
  std::unique_ptr<quombel::Win32Recorder> recorder;
  if (!path.empty()) {
    recorder = std::make_unique<quombel::Win32Recorder>();
    std::string reason;
    if (!quombel::start_recorder(*recorder, path, reason)) {
      std::fprintf(stderr, "cannot record: %s\n", reason.c_str());
      return -1;
    }
  }
  const std::unique_ptr<quombel::Platform> platform =
      quombel::make_win32_platform({}, std::move(recorder));
  const auto services = std::make_unique<quombel::Services>(*platform);
  services->stop.answers_as_keys = true;
  quombel::randomize(*services, 1);
  quombel::enter_graphics_mode(*services);
  quombel::DemoState state;  // speed 0, drug 0: the drawing flat out
  quombel::IdlePace pace;
  long long passes = 0;
  const auto begun = std::chrono::steady_clock::now();
  const auto until = begun + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (quombel::run_pass(*services, state, pace)) return -1;
    ++passes;
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begun;
  return static_cast<double>(passes) / took.count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: loop_bench SECONDS RUNS FILE\n", stderr);
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  const int runs = std::atoi(argv[2]);
  for (int run = 0; run < runs; ++run) {
    const double drawn = passes_a_second(seconds, "");
    const double recorded = passes_a_second(seconds, argv[3]);
    DeleteFileA(argv[3]);
    if (drawn < 0 || recorded < 0) return 1;
    std::printf("not %.1f\nrecorded %.1f\n", drawn, recorded);
    std::fflush(stdout);
  }
  return 0;
}
