#pragma once
// What the screen tests share: a fresh set of services on the in-memory
// platform with the graphics screen up, the lit pixels of the picture as a
// set, and the way a call ended the process.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory/memory_platform.h"
#include "services/screen/graphics.h"
#include "services/screen/picture.h"
#include "services/services.h"
#include "services/stop/stop.h"
#include "support/process_end.h"
#include "support/services_rig.h"

namespace quombel::testing {

using Pixel = std::pair<int, int>;  // (x, y)
using PixelSet = std::set<Pixel>;

// Every pixel that is not colour 0.
inline PixelSet lit_pixels(const Picture& picture) {
  PixelSet lit;
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      if (pixel_at(picture, x, y) != 0) lit.insert({x, y});
    }
  }
  return lit;
}

// The pixels of row y from x first to last, and of column x from y first to last.
inline PixelSet row_run(int y, int first, int last) {
  PixelSet run;
  for (int x = first; x <= last; ++x) run.insert({x, y});
  return run;
}
inline PixelSet column_run(int x, int first, int last) {
  PixelSet run;
  for (int y = first; y <= last; ++y) run.insert({x, y});
  return run;
}
inline PixelSet joined(std::initializer_list<PixelSet> parts) {
  PixelSet all;
  for (const PixelSet& part : parts) all.insert(part.begin(), part.end());
  return all;
}

// How a call ended the process.
struct Ending {
  bool ended = false;
  int status = -1;
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stop's texts go to standard output, where the test reads them.
    platform.text_to_screen = false;
    platform.answers_as_keys = false;
    services = graphics_services(platform);
  }

  Ending run(const std::function<void()>& call) {
    const std::optional<int> status = exit_status_of(call);
    return Ending{status.has_value(), status.value_or(-1)};
  }

  // The call stops with this error, naming the location it was given, and
  // leaves the picture as it was.
  void expect_stop(std::uint8_t number, const std::source_location& site,
                   const std::function<void()>& call) {
    const auto before = services->screen.picture.pixels;
    platform.stdout_text.clear();
    const Ending ending = run(call);
    ASSERT_TRUE(ending.ended) << "the call returned";
    EXPECT_EQ(ending.status, number);
    EXPECT_EQ(platform.stdout_text,
              "\r\n" + error_line(number, location_of(services->stop, site)) + "\r\n");
    EXPECT_TRUE(services->screen.picture.pixels == before) << "the stopped call drew";
  }

  Picture& picture() { return services->screen.picture; }
  PixelSet lit() const { return lit_pixels(services->screen.picture); }

  MemoryPlatform platform;
  std::unique_ptr<Services> services;
};

}  // namespace quombel::testing
