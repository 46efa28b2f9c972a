#include "platform/wayland/picture_surface.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace quombel {
namespace {

struct SurfaceCase {
  int logical_width;
  int logical_height;
  SurfaceScale scale;
  PictureSurface surface;
};

TEST(PictureSurface, HoldsThePictureOnWholeLogicalUnits) {
  const SurfaceCase cases[] = {
      // Tiled on 1280 x 1024: the picture at 2, the bands above and below left out.
      {1280, 1024, {1, 0}, {{0, 32, 1280, 960}, {1280, 960}, {0, 0, 1280, 960}}},
      {640, 480, {1, 0}, {{0, 0, 640, 480}, {640, 480}, {0, 0, 640, 480}}},
      // 1024 x 768 at 2: the picture at 1; 2048 x 1536 at 2: at 3.
      {512, 384, {2, 0}, {{96, 72, 320, 240}, {640, 480}, {0, 0, 640, 480}}},
      {1024, 768, {2, 0}, {{32, 24, 960, 720}, {1920, 1440}, {0, 0, 1920, 1440}}},
      // The picture at an odd device pixel: one column and row of black before it.
      {515, 385, {2, 0}, {{97, 72, 321, 241}, {642, 482}, {1, 1, 640, 480}}},
      {701, 500, {3, 0}, {{30, 10, 641, 480}, {1923, 1440}, {1, 0, 1920, 1440}}},
      // Smaller than the picture: what the window shows of it, its edges cut.
      {600, 400, {1, 0}, {{0, 0, 600, 400}, {600, 400}, {-20, -40, 640, 480}}},
      // 1.5: the whole window, the picture where it would be in the window's pixels.
      {1280, 720, {2, 180}, {{0, 0, 1280, 720}, {1920, 1080}, {320, 60, 1280, 960}}},
      {0, 0, {1, 0}, {}},
  };
  for (const SurfaceCase& c : cases) {
    EXPECT_EQ(picture_surface(c.logical_width, c.logical_height, c.scale), c.surface)
        << c.logical_width << "x" << c.logical_height << " at " << c.scale.whole << ", "
        << c.scale.fractional << "/120";
  }
}

// At every whole scale and size, the picture lands on the device pixels where
// it would in one buffer for the whole window, and the surface covers all of
// it that the window shows, with less than a logical unit of black to spare.
TEST(PictureSurface, PutsThePictureWhereTheWholeWindowWould) {
  for (const int whole : {1, 2, 3}) {
    for (const int width : {320, 500, 513, 640, 641, 777, 1280}) {
      for (const int height : {240, 383, 480, 481, 1024}) {
        const PictureSurface surface = picture_surface(width, height, {whole, 0});
        const ScreenRect place = picture_rect(width * whole, height * whole);
        const auto label = [&] {
          return std::to_string(width) + "x" + std::to_string(height) + " at " +
                 std::to_string(whole);
        };
        EXPECT_EQ(surface.logical.x * whole + surface.picture.x, place.x) << label();
        EXPECT_EQ(surface.logical.y * whole + surface.picture.y, place.y) << label();
        EXPECT_EQ(surface.picture.width, place.width) << label();
        EXPECT_EQ(surface.buffer.width, surface.logical.width * whole) << label();
        EXPECT_EQ(surface.buffer.height, surface.logical.height * whole) << label();
        EXPECT_GE(surface.logical.x, 0) << label();
        EXPECT_LE(surface.logical.x + surface.logical.width, width) << label();
        EXPECT_LE(surface.logical.y + surface.logical.height, height) << label();
        const int shown_width =
            std::min(place.x + place.width, width * whole) - std::max(place.x, 0);
        EXPECT_GE(surface.buffer.width, shown_width) << label();
        EXPECT_LT(surface.buffer.width - shown_width, 2 * whole) << label();
      }
    }
  }
}

}  // namespace
}  // namespace quombel
