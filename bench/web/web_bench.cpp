// The page's own figures, measured in the page on the browser's backend: the
// main loop's quiet passes (no rule fires) as the program runs them there,
// frames yielded to the page once a frame included; and what showing a frame
// costs (its rows made pixels and put on the canvas) with every row changed
// and with one text row changed. Written to standard output as "name
// nanoseconds" lines.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "demo/demo_state.h"
#include "demo/flow.h"
#include "demo/idle_delay.h"
#include "platform/web/browser/browser_platform.h"
#include "platform/web/browser/page_frame.h"
#include "services/screen/picture.h"
#include "services/screen/screen_mode.h"
#include "services/services.h"

namespace quombel {
namespace {

constexpr std::chrono::seconds kQuietTime{3};
constexpr int kFrames = 300;

double quiet_pass_ns(Platform& platform) {
  const auto services = std::make_unique<Services>(platform);
  services->stop.answers_as_keys = true;
  enter_graphics_mode(*services);
  DemoState state;
  state.drug = 2.5;  // no rule ever fires
  IdlePace pace;
  long long passes = 0;
  const MonotonicTime start = platform.now();
  MonotonicTime end = start;
  while (end - start < kQuietTime) {
    for (int i = 0; i < 10000; ++i) run_pass(*services, state, pace);
    passes += 10000;
    end = platform.now();
  }
  return std::chrono::duration<double, std::nano>(end - start).count() / passes;
}

// Shows kFrames frames, each with rows first to first + count - 1 changed
// whole and stamped as the drawing services stamp the rows they write, so
// that the frame compares only those.
double frame_ns(Platform& platform, int first, int count) {
  const auto picture = std::make_unique<Picture>();
  fill_picture(*picture, 1);
  const DisplaySource source{
      picture->pixels.data(), &picture->revision, {}, picture->row_stamps.data()};
  PageFrame frame;
  start_page_frame(frame, source.palette);
  show_page_frame(frame, source);
  const MonotonicTime start = platform.now();
  for (int i = 0; i < kFrames; ++i) {
    // Every column: the page puts only the changed columns of a row.
    for (std::size_t at = std::size_t{kPictureWidth} * first;
         at < std::size_t{kPictureWidth} * (first + count); ++at) {
      picture->pixels[at] ^= 1;
    }
    mark_rows_written(*picture, first, first + count);
    show_page_frame(frame, source);
  }
  return std::chrono::duration<double, std::nano>(platform.now() - start).count() / kFrames;
}

}  // namespace
}  // namespace quombel

int main() {
  const std::unique_ptr<quombel::Platform> platform = quombel::make_browser_platform(false);
  const auto report = [&](const char* name, double ns) {
    platform->write_stdout(std::string(name) + " " + std::to_string(ns) + "\n");
  };
  report("full_frame", quombel::frame_ns(*platform, 0, quombel::kPictureHeight));
  report("one_text_row", quombel::frame_ns(*platform, 160, 16));
  report("quiet_pass", quombel::quiet_pass_ns(*platform));
  platform->end_process(0);
}
