/*
 * Checks that the preview keeps the 640 x 480 shape: height 112 gives width 149, centred at (152 -
 * 149) / 2 = 1, and an empty area still gives one pixel.
 */
#include "platform/win32/window.h"

#include <gtest/gtest.h>

namespace quombel {
namespace {

TEST(PreviewRect, FitsThePicturesShapeCentred) {
  EXPECT_EQ(preview_rect(152, 112), (ScreenRect{1, 0, 149, 112}));
  EXPECT_EQ(preview_rect(320, 100), (ScreenRect{93, 0, 133, 100}));
  EXPECT_EQ(preview_rect(640, 480), (ScreenRect{0, 0, 640, 480}));
  EXPECT_EQ(preview_rect(0, 0), (ScreenRect{0, 0, 1, 1}));
}

}  // namespace
}  // namespace quombel
