#pragma once
// Where the 640 x 480 picture goes in a window: magnified by a whole factor,
// each picture pixel a square of screen pixels, centred on a black border.

#include <array>

namespace quombel {

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Room kept free around the window for its frame and title bar.
inline constexpr int kFrameAllowanceWidth = 32;
inline constexpr int kFrameAllowanceHeight = 64;

// The factor a new window starts with: the largest whose window, with its
// frame, fits the usable desktop; 1 when not even twice the picture fits
// (or the desktop's size is unknown, 0 or less).
int initial_window_scale(int desktop_width, int desktop_height);

// The picture's place in a drawing area of this size: the largest whole
// factor that fits, at least 1, centred. In an area smaller than the picture
// the picture is shown at its own size, centred, and its edges are cut.
ScreenRect picture_rect(int area_width, int area_height);

// The black border around place in a drawing area of this size: the bands
// above and below across the whole width, then those left and right of the
// picture; cut to the area, and empty (0 x 0 at the origin) where there is none.
std::array<ScreenRect, 4> border_rects(int area_width, int area_height, const ScreenRect& place);

}  // namespace quombel
