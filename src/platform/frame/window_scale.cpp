/*
 * Works out in whole numbers where the picture sits. One factor serves both directions, the
 * smaller of what width and height allow, so the picture keeps its shape. border_rects takes a
 * place such as picture_rect gives and covers the rest of the area with bands that do not overlap.
 */
#include "platform/frame/window_scale.h"

#include <algorithm>

#include "platform/platform.h"

namespace quombel {

int initial_window_scale(int desktop_width, int desktop_height) {
  const int room_width = desktop_width - kFrameAllowanceWidth;
  const int room_height = desktop_height - kFrameAllowanceHeight;
  // A 1920 x 1080 desktop leaves 1888 x 1016, which holds the picture twice each way, so the
  // factor is 2.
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

std::array<ScreenRect, 4> border_rects(int area_width, int area_height, const ScreenRect& place) {
  const auto band = [](int x, int y, int width, int height) {
    return width > 0 && height > 0 ? ScreenRect{x, y, width, height} : ScreenRect{};
  };
  const int top = std::clamp(place.y, 0, area_height);
  // Clamping from top upwards keeps the height between them from going negative, even for a place
  // wholly outside the area.
  const int bottom = std::clamp(place.y + place.height, top, area_height);
  const int left = std::clamp(place.x, 0, area_width);
  const int right = std::clamp(place.x + place.width, left, area_width);
  return {band(0, 0, area_width, top), band(0, bottom, area_width, area_height - bottom),
          band(0, top, left, bottom - top), band(right, top, area_width - right, bottom - top)};
}

}  // namespace quombel
