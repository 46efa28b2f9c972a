#include "platform/wayland/picture_surface.h"

#include <algorithm>

namespace quombel {

PictureSurface picture_surface(int logical_width, int logical_height, SurfaceScale scale) {
  const DeviceSize device = device_size(logical_width, logical_height, scale);
  if (device.width <= 0 || device.height <= 0) return PictureSurface{};
  const ScreenRect place = picture_rect(device.width, device.height);
  if (scale.fractional > 0) {
    return PictureSurface{ScreenRect{0, 0, logical_width, logical_height}, device, place};
  }
  const int whole = std::max(scale.whole, 1);
  // The part shown, cut to the window, out to the next whole logical units;
  // the window's own edges are whole units already.
  const int left = std::max(place.x, 0) / whole;
  const int top = std::max(place.y, 0) / whole;
  const int right = (std::min(place.x + place.width, device.width) + whole - 1) / whole;
  const int bottom = (std::min(place.y + place.height, device.height) + whole - 1) / whole;
  const ScreenRect logical{left, top, right - left, bottom - top};
  const ScreenRect picture{place.x - left * whole, place.y - top * whole, place.width,
                           place.height};
  return PictureSurface{logical, DeviceSize{logical.width * whole, logical.height * whole},
                        picture};
}

}  // namespace quombel
