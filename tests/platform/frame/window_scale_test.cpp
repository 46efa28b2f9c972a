#include "platform/frame/window_scale.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace quombel {

inline void PrintTo(const ScreenRect& r, std::ostream* out) {
  *out << "{" << r.x << "," << r.y << "," << r.width << "," << r.height << "}";
}

namespace {

TEST(InitialWindowScale, LargestWholeFactorThatFitsWithItsFrame) {
  struct Case {
    int width;
    int height;
    int scale;
  };
  const std::vector<Case> cases = {
      {1920, 1080, 2}, {1366, 768, 1},  {1280, 1024, 1}, {2560, 1440, 2},
      {3840, 2160, 4}, {7680, 4320, 8}, {1312, 1024, 2},  // twice the picture and the frame exactly
      {1311, 1024, 1}, {1312, 1023, 1},                   // one pixel short of it
      {640, 480, 1},   {320, 200, 1},   {0, 0, 1},       {-5, 100, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(initial_window_scale(c.width, c.height), c.scale) << c.width << "x" << c.height;
  }
}

TEST(PictureRect, WholeFactorCentredOnTheBorder) {
  struct Case {
    int width;
    int height;
    ScreenRect rect;
  };
  const std::vector<Case> cases = {
      {640, 480, {0, 0, 640, 480}},      {1280, 960, {0, 0, 1280, 960}},
      {1300, 1000, {10, 20, 1280, 960}}, {1920, 1080, {320, 60, 1280, 960}},  // the height decides
      {1279, 960, {319, 240, 640, 480}},  // one pixel short of twice: once
      {2560, 959, {960, 239, 640, 480}},  // wide but only once high
      {641, 481, {0, 0, 640, 480}},       // the odd pixel on the right and bottom
      {600, 400, {-20, -40, 640, 480}},   // smaller: own size, edges cut evenly
      {639, 479, {0, 0, 640, 480}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(picture_rect(c.width, c.height), c.rect) << c.width << "x" << c.height;
  }
}

TEST(BorderRects, TheAreaAroundThePictureAndNothingElse) {
  struct Case {
    int width;
    int height;
    std::array<ScreenRect, 4> border;  // above, below, left, right
  };
  const std::vector<Case> cases = {
      {640, 480, {}},
      {1300, 1000, {{{0, 0, 1300, 20}, {0, 980, 1300, 20}, {0, 20, 10, 960}, {1290, 20, 10, 960}}}},
      {1920,
       1080,
       {{{0, 0, 1920, 60}, {0, 1020, 1920, 60}, {0, 60, 320, 960}, {1600, 60, 320, 960}}}},
      {641, 481, {{{}, {0, 480, 641, 1}, {}, {640, 0, 1, 480}}}},  // the odd pixel
      {600, 400, {}},                                              // cut: no border at all
      {2560,
       959,
       {{{0, 0, 2560, 239}, {0, 719, 2560, 240}, {0, 239, 960, 480}, {1600, 239, 960, 480}}}},
  };
  for (const Case& c : cases) {
    const auto border = border_rects(c.width, c.height, picture_rect(c.width, c.height));
    for (std::size_t i = 0; i < border.size(); ++i) {
      EXPECT_EQ(border[i], c.border[i]) << c.width << "x" << c.height << " part " << i;
    }
  }
}

}  // namespace
}  // namespace quombel
