#include "platform/wayland/surface_scale.h"

#include <gtest/gtest.h>

#include "platform/frame/window_scale.h"

namespace quombel {
namespace {

struct ScaleCase {
  int logical_width;
  int logical_height;
  SurfaceScale scale;
  DeviceSize device;
};

TEST(SurfaceScale, DeviceSizeAtWholeAndFractionalScales) {
  const ScaleCase cases[] = {
      {640, 480, {1, 0}, {640, 480}},
      {512, 384, {2, 0}, {1024, 768}},
      {1024, 768, {2, 0}, {2048, 1536}},
      {0, 0, {0, 0}, {0, 0}},             // a scale not yet known is 1
      {683, 512, {2, 180}, {1025, 768}},  // 1.5: 1024.5 rounds up, as the compositor's
      {640, 480, {1, 120}, {640, 480}},
      {853, 640, {2, 150}, {1066, 800}},  // 1.25: 1066.25 rounds down
  };
  for (const ScaleCase& c : cases) {
    EXPECT_EQ(device_size(c.logical_width, c.logical_height, c.scale), c.device)
        << c.logical_width << "x" << c.logical_height << " at " << c.scale.whole << ", "
        << c.scale.fractional << "/120";
  }
}

TEST(SurfaceScale, LogicalSizeHoldsTheDevicePixels) {
  for (const SurfaceScale scale :
       {SurfaceScale{1, 0}, SurfaceScale{2, 0}, SurfaceScale{3, 0}, SurfaceScale{2, 180},
        SurfaceScale{2, 150}, SurfaceScale{1, 144}}) {
    for (const int side : {1, 479, 480, 640, 641, 1023, 1920}) {
      const DeviceSize logical = logical_size(side, side, scale);
      EXPECT_GE(device_size(logical.width, logical.height, scale).width, side)
          << side << " at " << scale.whole << ", " << scale.fractional;
      // At a whole scale it is the least such size; at a fractional one the
      // compositor's rounding may let one unit fewer do as well.
      const DeviceSize fewer = device_size(logical.width - 1, logical.height - 1, scale);
      EXPECT_LT(fewer.width, scale.fractional > 0 ? side + 1 : side)
          << side << " at " << scale.whole << ", " << scale.fractional << ": the least";
    }
  }
}

TEST(SurfaceScale, OwnWindowIsThePictureAtAWholeMagnificationOfDevicePixels) {
  struct OwnCase {
    int output_width;
    int output_height;
    SurfaceScale scale;
    DeviceSize logical;
  };
  const OwnCase cases[] = {
      {1280, 1024, {1, 0}, {640, 480}},     // twice the picture leaves no room for a frame
      {1024, 768, {2, 0}, {320, 240}},      // the picture at 1, half as many logical units
      {2048, 1536, {2, 0}, {960, 720}},     // three times the picture, 1920 x 1440 pixels
      {1920, 1080, {1, 0}, {1280, 960}},    // twice
      {0, 0, {1, 0}, {640, 480}},           // no output known
      {2880, 1800, {2, 180}, {1280, 960}},  // 1.5: three times the picture, 1920 x 1440 pixels
  };
  for (const OwnCase& c : cases) {
    EXPECT_EQ(own_window_size(c.output_width, c.output_height, c.scale), c.logical)
        << c.output_width << "x" << c.output_height;
  }
}

}  // namespace
}  // namespace quombel
