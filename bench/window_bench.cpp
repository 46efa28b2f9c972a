// Showing a frame in a real window: the CPU of all the program's threads per
// frame (the X server's own work not counted), next to a memcpy of the
// frame's bytes. Needs an X display (DISPLAY); bench/measure_program.py runs
// it in a private Xvfb. Without one these benchmarks are skipped.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/desktop/window/window.h"
#include "services/screen/picture.h"

namespace quombel {
namespace {

struct Shown {
  std::vector<std::uint8_t> picture = std::vector<std::uint8_t>(kPictureWidth * kPictureHeight);
  std::uint32_t revision = 1;
  Window window;
  std::deque<KeyPress> keys;

  bool open(benchmark::State& state, int scale) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      state.SkipWithError("no X display");
      return false;
    }
    DisplaySource source;
    source.attributes = picture.data();
    source.revision = &revision;
    source.palette = kPalette;
    std::string reason;
    if (!open_window(window, source, reason)) {
      state.SkipWithError(reason.c_str());
      return false;
    }
    SDL_SetWindowSize(window.window, kPictureWidth * scale, kPictureHeight * scale);
    settle();
    return true;
  }

  // Lets the window take its events, and draws it whole once.
  void settle() {
    for (int i = 0; i < 20; ++i) {
      SDL_Event event;
      while (SDL_PollEvent(&event) == 1) handle_window_event(window, event, keys);
      refresh_window(window, std::chrono::steady_clock::now(), Refresh::at_once);
      SDL_Delay(5);
    }
  }

  ~Shown() {
    close_window(window);
    SDL_Quit();
  }

  void change_rows(int first, int count) {
    for (int y = first; y < first + count; ++y) picture[y * kPictureWidth + 17] ^= 1;
    ++revision;
  }
};

void show_changed(benchmark::State& state, int scale, int first_row, int rows) {
  Shown shown;
  if (!shown.open(state, scale)) return;
  for (auto _ : state) {
    shown.change_rows(first_row, rows);
    refresh_window(shown.window, std::chrono::steady_clock::now(), Refresh::at_once);
  }
  state.counters["scale"] = scale;
}

void BM_ShowFrame_Whole(benchmark::State& state) {
  show_changed(state, static_cast<int>(state.range(0)), 0, kPictureHeight);
}
BENCHMARK(BM_ShowFrame_Whole)
    ->Arg(1)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

void BM_ShowFrame_OneTextRow(benchmark::State& state) {
  show_changed(state, static_cast<int>(state.range(0)), 160, 16);
}
BENCHMARK(BM_ShowFrame_OneTextRow)
    ->Arg(1)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

void BM_ShowFrame_BaselineMemcpy(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const std::size_t bytes = std::size_t{kPictureWidth} * kPictureHeight * 4 * scale * scale;
  std::vector<std::uint8_t> from(bytes, 1);
  std::vector<std::uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ShowFrame_BaselineMemcpy)
    ->Arg(1)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quombel
