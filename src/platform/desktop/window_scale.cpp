#include "platform/desktop/window_scale.h"

#include <algorithm>

#include "platform/platform.h"

namespace quombel {

int initial_window_scale(int desktop_width, int desktop_height) {
  const int room_width = desktop_width - kFrameAllowanceWidth;
  const int room_height = desktop_height - kFrameAllowanceHeight;
  const int scale = std::min(room_width / kPictureWidth, room_height / kPictureHeight);
  return std::max(scale, 1);
}

ScreenRect picture_rect(int area_width, int area_height) {
  const int scale = std::max(1, std::min(area_width / kPictureWidth, area_height / kPictureHeight));
  ScreenRect rect;
  rect.width = kPictureWidth * scale;
  rect.height = kPictureHeight * scale;
  // An odd pixel left over, or cut off, is the one at the right or the bottom.
  rect.x = (area_width - rect.width) / 2;
  rect.y = (area_height - rect.height) / 2;
  return rect;
}

}  // namespace quombel
