#pragma once
// The picture's own surface in the window: the window itself is black and
// never drawn again (zeros the compositor alone reads, stretched or at the
// window's size), and the picture's buffers hold only the part of the device
// pixels that the picture covers. Its edges fall on whole logical units, so a
// surface placed in logical units holds the picture where the whole window
// would: at a whole scale the part is widened by up to scale - 1 device
// pixels of black to reach them; at a fractional one, where no edge but the
// window's falls on a device pixel for sure, the part is the whole window.

#include "platform/frame/window_scale.h"
#include "platform/wayland/surface_scale.h"

namespace quombel {

struct PictureSurface {
  ScreenRect logical;  // the surface's place in the window, in logical units
  DeviceSize buffer;   // its buffers' size in device pixels
  ScreenRect picture;  // the picture's place in those buffers (picture_rect's, moved)
  friend bool operator==(const PictureSurface&, const PictureSurface&) = default;
};

// The picture's surface in a window of this logical size at this scale;
// empty (0 x 0) when the window has no size yet.
PictureSurface picture_surface(int logical_width, int logical_height, SurfaceScale scale);

}  // namespace quombel
