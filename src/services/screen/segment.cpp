// Clipping a segment to the picture and setting its pixels, in exact integers.

#include "services/screen/segment.h"

#include <algorithm>
#include <utility>

#include "services/screen/picture.h"

namespace quombel {

namespace {

constexpr std::int64_t kLastX = kPictureWidth - 1;
constexpr std::int64_t kLastY = kPictureHeight - 1;

constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kAbove = 4;
constexpr int kBelow = 8;

// Sets the major_run + 1 pixels of a sloping segment from index at: one
// major_step each, and a minor_step besides whenever the minor coordinate
// moves. That coordinate is floor(t + 3/4) at each pixel, t the exact offset
// of the line there: it steps as soon as the line is a quarter pixel past it.
// e makes that decision in integers, from 4 x minor_run - major_run.
inline void walk_segment(std::uint8_t* pixels, std::ptrdiff_t at, int major_run, int minor_run,
                         std::ptrdiff_t major_step, std::ptrdiff_t minor_step,
                         std::uint8_t attribute) {
  int e = 4 * minor_run - major_run;
  const int keep = 4 * minor_run;
  const int step = 4 * (minor_run - major_run);
  // Written without a branch on e: its sign changes unpredictably.
  for (int j = 0; j <= major_run; ++j) {
    pixels[at] = attribute;
    const bool minor_moves = e >= 0;
    e += minor_moves ? step : keep;
    at += major_step + (minor_moves ? minor_step : 0);
  }
}

}  // namespace

int outcode(std::int64_t x, std::int64_t y) {
  int code = 0;
  if (x < 0) code |= kLeft;
  if (x > kLastX) code |= kRight;
  if (y < 0) code |= kAbove;
  if (y > kLastY) code |= kBelow;
  return code;
}

std::int64_t round_half_away(std::int64_t n, std::int64_t d) {
  const bool negative = (n < 0) != (d < 0);
  const std::int64_t magnitude_n = n < 0 ? -n : n;
  const std::int64_t magnitude_d = d < 0 ? -d : d;
  // floor(|n| / |d| + 1/2), then the sign back: halves go away from zero.
  const std::int64_t rounded = (2 * magnitude_n + magnitude_d) / (2 * magnitude_d);
  return negative ? -rounded : rounded;
}

std::optional<Segment> clip_segment(PixelPoint p, PixelPoint q) {
  for (;;) {
    const int code_p = outcode(p.x, p.y);
    const int code_q = outcode(q.x, q.y);
    if ((code_p | code_q) == 0) return Segment{p, q};
    if ((code_p & code_q) != 0) return std::nullopt;
    if (code_p == 0) std::swap(p, q);
    const int code = outcode(p.x, p.y);
    // The ends lie on different sides of the border being cut, so the
    // divisor is never 0 and the new point lies between them.
    if ((code & (kLeft | kRight)) != 0) {
      const std::int64_t border = (code & kLeft) != 0 ? 0 : kLastX;
      p = PixelPoint{border, p.y + round_half_away((q.y - p.y) * (border - p.x), q.x - p.x)};
    } else {
      const std::int64_t border = (code & kAbove) != 0 ? 0 : kLastY;
      p = PixelPoint{p.x + round_half_away((q.x - p.x) * (border - p.y), q.y - p.y), border};
    }
  }
}

void rasterise_segment(Picture& picture, PixelPoint p, PixelPoint q, std::uint8_t attribute) {
  if (q.x < p.x) std::swap(p, q);
  const int start_x = static_cast<int>(p.x);
  const int start_y = static_cast<int>(p.y);
  const int dx = static_cast<int>(q.x - p.x);
  const int dy = static_cast<int>(q.y - p.y);
  const int m = dy < 0 ? -dy : dy;
  const std::ptrdiff_t row_step = dy > 0 ? kPictureWidth : -kPictureWidth;
  // An index rather than a pointer: after the last pixel it may step past
  // the picture, where it is never used.
  std::uint8_t* const pixels = picture.pixels.data();
  std::ptrdiff_t at = static_cast<std::ptrdiff_t>(start_y) * kPictureWidth + start_x;

  if (m == 0) {
    std::fill(pixels + at, pixels + at + dx + 1, attribute);
    return;
  }
  if (dx == 0) {
    for (int k = 0; k <= m; ++k, at += row_step) pixels[at] = attribute;
    return;
  }
  if (m < dx) {
    walk_segment(pixels, at, dx, m, 1, row_step, attribute);
  } else {
    walk_segment(pixels, at, m, dx, row_step, 1, attribute);
  }
}

}  // namespace quombel
