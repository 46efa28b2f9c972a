// Showing a frame in a real window: the CPU of all the program's threads per
// frame (the display server's own work not counted), next to a memcpy of the
// frame's bytes; and frames of drawing shown with and without a recording.
// Needs an X or a Wayland display (DISPLAY, WAYLAND_DISPLAY); bench/run runs
// it in a private Xvfb (SDL's window), and the frames alone in a private
// headless sway too (the program's own Wayland window, where DISPLAY is not
// set), whose windows float so that they keep their size. Without one these
// benchmarks are skipped.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/desktop/window/window.h"
#include "platform/wayland/picture_surface.h"
#include "platform/wayland/wayland_window.h"
#include "services/screen/picture.h"

namespace quombel {
namespace {

// The picture is the program's own record, and each change stamps the rows it
// wrote as the drawing services do, so that a frame compares only those.
struct Shown {
  Picture picture;
  SdlWindow window;
  WaylandWindow wayland;  // open instead of SDL's on Wayland alone
  std::deque<KeyPress> keys;

  bool open(benchmark::State& state, int scale) {
    const bool x = std::getenv("DISPLAY") != nullptr;
    if (!x && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      state.SkipWithError("no X or Wayland display");
      return false;
    }
    DisplaySource source;
    source.attributes = picture.pixels.data();
    source.revision = &picture.revision;
    source.palette = kPalette;
    source.row_stamps = picture.row_stamps.data();
    std::string reason;
    if (!x) return open_wayland(state, source, scale);
    if (!open_window(window, source, reason)) {
      state.SkipWithError(reason.c_str());
      return false;
    }
    SDL_SetWindowSize(window.window, kPictureWidth * scale, kPictureHeight * scale);
    settle();
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window.window, &width, &height);
    if (width != kPictureWidth * scale || height != kPictureHeight * scale) {
      state.SkipWithError("the window did not take the picture's size at this scale");
      return false;
    }
    return true;
  }

  // The own Wayland window floats at the size its output decides.
  bool open_wayland(benchmark::State& state, const DisplaySource& source, int scale) {
    std::string reason;
    if (!open_wayland_window(wayland, source, WindowKind::own, reason)) {
      state.SkipWithError(reason.c_str());
      return false;
    }
    settle();
    const DeviceSize size =
        device_size(wayland.shell.width, wayland.shell.height, wayland.shell.scale);
    if (size != DeviceSize{kPictureWidth * scale, kPictureHeight * scale}) {
      state.SkipWithError("the window did not take the picture's size at this scale");
      return false;
    }
    return true;
  }

  // Waits for the compositor's events, at most a millisecond.
  void wait_for_events() {
    if (!wayland_prepare_wait(wayland)) return;
    pollfd ready{wayland_fd(wayland), POLLIN, 0};
    wayland_finish_wait(wayland, poll(&ready, 1, 1) > 0);
  }

  // On Wayland a frame waits, untimed, until the compositor gives a buffer
  // back to draw in, as the program's own frames, at most 60 a second, find
  // one; otherwise the loop would time frames that draw nothing.
  void wait_for_buffer(benchmark::State& state) {
    if (!wayland_window_is_open(wayland)) return;
    state.PauseTiming();
    const DeviceSize size =
        picture_surface(wayland.shell.width, wayland.shell.height, wayland.shell.scale).buffer;
    while (free_wayland_buffer(wayland.buffers, size.width, size.height) == nullptr) {
      wait_for_events();
    }
    state.ResumeTiming();
  }

  // Lets the window take its events, and draws it whole once.
  void settle() {
    for (int i = 0; i < 20; ++i) {
      if (wayland_window_is_open(wayland)) {
        wait_for_events();
      } else {
        SDL_Event event;
        while (SDL_PollEvent(&event) == 1) handle_window_event(window, event, keys);
        SDL_Delay(5);
      }
      refresh(std::chrono::steady_clock::now());
    }
  }

  void refresh(MonotonicTime now) {
    refresh_window(window, now, Refresh::at_once);
    refresh_wayland_window(wayland, now, Refresh::at_once);
  }

  void record_into(Recorder* recording) {
    window.recording = recording;
    wayland.recording = recording;
  }

  ~Shown() {
    close_window(window);
    close_wayland_window(wayland);
    SDL_Quit();
  }

  // A new colour each time, so that no buffer a few frames old holds it already.
  void change_rows(int first, int count) {
    for (int y = first; y < first + count; ++y) {
      std::uint8_t& pixel = picture.pixels[y * kPictureWidth + 17];
      pixel = static_cast<std::uint8_t>((pixel + 1) & 15);
    }
    mark_rows_written(picture, first, first + count);
  }

  // A frame as the drawing makes them: four lines from top to bottom in new
  // colours, the rest as it was.
  void draw_lines(int frame) {
    for (int k = 0; k < 4; ++k) {
      const int top = (frame * 37 + k * 151) % kPictureWidth;
      const int bottom = (frame * 91 + k * 233) % kPictureWidth;
      const auto colour = static_cast<std::uint8_t>((frame + k) % 15 + 1);
      for (int y = 0; y < kPictureHeight; ++y) {
        picture.pixels[y * kPictureWidth + top + (bottom - top) * y / (kPictureHeight - 1)] =
            colour;
      }
    }
    mark_rows_written(picture, 0, kPictureHeight);
  }

  // A frame in which every pixel changes, as when the screen is cleared and
  // drawn again: diagonal stripes moved by one.
  void draw_everything(int frame) {
    for (int y = 0; y < kPictureHeight; ++y) {
      for (int x = 0; x < kPictureWidth; ++x) {
        picture.pixels[y * kPictureWidth + x] =
            static_cast<std::uint8_t>(((x >> 3) + y + frame) & 15);
      }
    }
    mark_rows_written(picture, 0, kPictureHeight);
  }
};

void show_changed(benchmark::State& state, int scale, int first_row, int rows) {
  Shown shown;
  if (!shown.open(state, scale)) return;
  for (auto _ : state) {
    shown.wait_for_buffer(state);
    shown.change_rows(first_row, rows);
    shown.refresh(std::chrono::steady_clock::now());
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

// Frames of drawing (argument 0: lines, 1: every pixel) shown at the
// display's pace, recorded or not. The recording starts afresh every so many
// frames, out of the timing, so that its file stays small.
void show_drawing(benchmark::State& state, bool recorded) {
  constexpr int kFramesPerFile = 100;
  Shown shown;
  if (!shown.open(state, 1)) return;
  char path[] = "/tmp/quombel-bench-XXXXXX";
  close(mkstemp(path));
  Recorder recorder;
  MonotonicTime time = std::chrono::steady_clock::now();
  const auto restart = [&] {
    finish_recorder(recorder, time);
    std::string reason;
    if (!start_recorder(recorder, path, reason)) {
      state.SkipWithError(reason.c_str());
      return false;
    }
    // The first frame, always the whole picture.
    const DisplaySource& source =
        window_is_open(shown.window) ? shown.window.source : shown.wayland.source;
    return hand_frame(recorder, source, 0, kPictureHeight, time, reason);
  };
  if (recorded) {
    if (!restart()) return;
    shown.record_into(&recorder);
  }
  int frame = 0;
  for (auto _ : state) {
    if (++frame % kFramesPerFile == 0 && recorded) {
      // The encoder's work for the frames shown so far is counted too.
      std::string reason;
      settle_recorder(recorder, reason);
      state.PauseTiming();
      const bool restarted = restart();
      state.ResumeTiming();
      if (!restarted) break;
    }
    if (state.range(0) == 0) {
      shown.draw_lines(frame);
    } else {
      shown.draw_everything(frame);
    }
    time += kFramePeriod;
    shown.refresh(time);
  }
  shown.record_into(nullptr);
  finish_recorder(recorder, time);
  unlink(path);
}

void BM_ShowDrawing(benchmark::State& state) {
  show_drawing(state, false);
}
BENCHMARK(BM_ShowDrawing)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_ShowDrawing_Recorded(benchmark::State& state) {
  show_drawing(state, true);
}
BENCHMARK(BM_ShowDrawing_Recorded)
    ->Arg(0)
    ->Arg(1)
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
