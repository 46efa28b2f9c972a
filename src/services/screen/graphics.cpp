// The drawing services: lines, rectangle outlines and circle outlines. Each
// converts and checks all its arguments first, so a call that stops the
// program has drawn nothing.

#include "services/screen/graphics.h"

#include <algorithm>
#include <cmath>

#include "services/numbers/conversions.h"
#include "services/screen/circle_walk.h"
#include "services/screen/picture.h"
#include "services/screen/pixel_values.h"
#include "services/screen/segment.h"
#include "services/stop/stop.h"

namespace quombel {

namespace {

constexpr int kLargestRadius = 32767;

void require_graphics(Services& services, const std::source_location& site) {
  if (!services.screen.graphics_on) error_stop(services, kIllegalFunctionCall, site);
}

// The rows a drawing has written: first_row to end_row - 1, none while
// end_row is 0.
struct WrittenRows {
  int first_row = kPictureHeight;
  int end_row = 0;
};

void mark_written(Picture& picture, const WrittenRows& rows) {
  if (rows.end_row > 0) mark_rows_written(picture, rows.first_row, rows.end_row);
}

// Clips and rasterises one segment, adding the rows of what was inside.
void draw_segment(Picture& picture, PixelPoint p, PixelPoint q, std::uint8_t attribute,
                  WrittenRows& rows) {
  const std::optional<Segment> inside = clip_segment(p, q);
  if (!inside) return;
  rasterise_segment(picture, inside->from, inside->to, attribute);
  const auto [top, bottom] = std::minmax(inside->from.y, inside->to.y);
  rows.first_row = std::min(rows.first_row, static_cast<int>(top));
  rows.end_row = std::max(rows.end_row, static_cast<int>(bottom) + 1);
}

// The arguments of a line or a box, converted and checked: the four
// coordinates, then the colour, then whether the graphics screen is up.
struct Corners {
  PixelPoint first;
  PixelPoint second;
  std::uint8_t attribute = 0;
};

Corners checked_corners(Services& services, Single x1, Single y1, Single x2, Single y2,
                        std::int16_t colour, const std::source_location& site) {
  Corners corners;
  corners.first.x = pixel_coordinate(services, x1, site);
  corners.first.y = pixel_coordinate(services, y1, site);
  corners.second.x = pixel_coordinate(services, x2, site);
  corners.second.y = pixel_coordinate(services, y2, site);
  corners.attribute = pixel_colour(services.text, colour);
  require_graphics(services, site);
  return corners;
}

// The eight points of one step of the circle, for a circle wholly inside the
// picture: no test per point.
inline void set_octants(std::uint8_t* pixels, int cx, int cy, int x, int y, std::uint8_t a) {
  const std::ptrdiff_t w = kPictureWidth;
  const std::ptrdiff_t row_plus_y = (cy + y) * w;
  const std::ptrdiff_t row_minus_y = (cy - y) * w;
  const std::ptrdiff_t row_plus_x = (cy + x) * w;
  const std::ptrdiff_t row_minus_x = (cy - x) * w;
  pixels[row_plus_y + cx + x] = a;
  pixels[row_plus_y + cx - x] = a;
  pixels[row_minus_y + cx + x] = a;
  pixels[row_minus_y + cx - x] = a;
  pixels[row_plus_x + cx + y] = a;
  pixels[row_plus_x + cx - y] = a;
  pixels[row_minus_x + cx + y] = a;
  pixels[row_minus_x + cx - y] = a;
}

// The same eight points, each set only when it lies inside the picture.
inline bool set_octants_clipped(Picture& picture, int cx, int cy, int x, int y, std::uint8_t a) {
  bool wrote = false;
  const auto plot = [&](int px, int py) {
    if (px >= 0 && px < kPictureWidth && py >= 0 && py < kPictureHeight) {
      set_pixel(picture, px, py, a);
      wrote = true;
    }
  };
  plot(cx + x, cy + y);
  plot(cx - x, cy + y);
  plot(cx + x, cy - y);
  plot(cx - x, cy - y);
  plot(cx + y, cy + x);
  plot(cx - y, cy + x);
  plot(cx + y, cy - x);
  plot(cx - y, cy - x);
  return wrote;
}

// Whether no point of the circle's walk can land in the picture. Every point
// lies at a squared distance from the centre from r^2 - r to r^2 + r (the
// tests walk every radius to show it), so none lands when the whole picture
// is nearer to the centre than that, or farther. A large circle around the
// picture, or passing beyond one of its corners, then costs no walk at all.
bool circle_misses_picture(std::int64_t cx, std::int64_t cy, std::int64_t r) {
  const auto nearest = [](std::int64_t c, std::int64_t last) -> std::int64_t {
    return c < 0 ? -c : (c > last ? c - last : 0);
  };
  const auto farthest = [](std::int64_t c, std::int64_t last) {
    return std::max(c < 0 ? -c : c, c > last ? c - last : last - c);
  };
  const std::int64_t near_x = nearest(cx, kPictureWidth - 1);
  const std::int64_t near_y = nearest(cy, kPictureHeight - 1);
  const std::int64_t far_x = farthest(cx, kPictureWidth - 1);
  const std::int64_t far_y = farthest(cy, kPictureHeight - 1);
  return near_x * near_x + near_y * near_y > r * r + r || far_x * far_x + far_y * far_y < r * r - r;
}

}  // namespace

void draw_line(Services& services, Single x1, Single y1, Single x2, Single y2, std::int16_t colour,
               std::source_location site) {
  const Corners ends = checked_corners(services, x1, y1, x2, y2, colour, site);
  Picture& picture = services.screen.picture;
  WrittenRows rows;
  draw_segment(picture, ends.first, ends.second, ends.attribute, rows);
  mark_written(picture, rows);
}

void draw_box(Services& services, Single x1, Single y1, Single x2, Single y2, std::int16_t colour,
              std::source_location site) {
  const Corners c = checked_corners(services, x1, y1, x2, y2, colour, site);
  const std::uint8_t attribute = c.attribute;
  Picture& picture = services.screen.picture;
  const std::int64_t left = c.first.x;
  const std::int64_t top = c.first.y;
  const std::int64_t right = c.second.x;
  const std::int64_t bottom = c.second.y;
  WrittenRows rows;
  draw_segment(picture, {left, bottom}, {right, bottom}, attribute, rows);
  draw_segment(picture, {left, top}, {right, top}, attribute, rows);
  draw_segment(picture, {right, top}, {right, bottom}, attribute, rows);
  draw_segment(picture, {left, top}, {left, bottom}, attribute, rows);
  mark_written(picture, rows);
}

void draw_circle(Services& services, Single centre_x, Single centre_y, Single radius,
                 std::int16_t colour, std::source_location site) {
  const int cx = pixel_coordinate(services, centre_x, site);
  const int cy = pixel_coordinate(services, centre_y, site);
  if (colour < -1) error_stop(services, kIllegalFunctionCall, site);
  // The sign bit, so that -0 is refused as well.
  if (std::signbit(radius)) error_stop(services, kIllegalFunctionCall, site);
  const double rounded = nearest_whole(static_cast<double>(radius));
  if (!(rounded <= kLargestRadius)) error_stop(services, kOverflow, site);
  const int r = static_cast<int>(rounded);
  const std::uint8_t attribute = pixel_colour(services.text, colour);
  require_graphics(services, site);

  Picture& picture = services.screen.picture;
  if (circle_misses_picture(cx, cy, r)) return;
  const bool wholly_inside =
      cx - r >= 0 && cx + r < kPictureWidth && cy - r >= 0 && cy + r < kPictureHeight;
  bool wrote = wholly_inside;
  CircleWalk walk = start_circle_walk(r);
  std::uint8_t* const pixels = picture.pixels.data();
  for (;;) {
    if (wholly_inside) {
      set_octants(pixels, cx, cy, walk.x, walk.y, attribute);
    } else {
      wrote |= set_octants_clipped(picture, cx, cy, walk.x, walk.y, attribute);
    }
    if (circle_walk_ends(walk)) break;
    step_circle_walk(walk);
  }
  // Every point lies within r rows of the centre.
  if (wrote) mark_rows_written(picture, cy - r, cy + r + 1);
}

}  // namespace quombel
