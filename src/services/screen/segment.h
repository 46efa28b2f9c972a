#pragma once
// Internal to the drawing services: the exact clipping and rasterising of one
// segment that draw_line and draw_box share. Only graphics.cpp uses it; the
// tests and the benchmarks include it to reach these steps one by one.

#include <cstdint>
#include <optional>

#include "services/screen/screen_state.h"

namespace quombel {

// An exact point; coordinates are 16-bit after conversion, but the clipping
// works on them without ever wrapping.
struct PixelPoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

struct Segment {
  PixelPoint from;
  PixelPoint to;
  friend bool operator==(const Segment&, const Segment&) = default;
};

// 1 left of the picture, 2 right, 4 above, 8 below; 0 inside.
int outcode(std::int64_t x, std::int64_t y);

// The whole number nearest n / d, halves away from zero; exact, d != 0.
std::int64_t round_half_away(std::int64_t n, std::int64_t d);

// The part of P..Q inside the picture, moving the outside end (P first) onto
// one border at a time; nullopt when nothing is inside.
std::optional<Segment> clip_segment(PixelPoint p, PixelPoint q);

// Sets the pixels of a segment whose ends lie inside the picture; the minor
// coordinate steps once the exact line is a quarter pixel past it.
void rasterise_segment(Picture& picture, PixelPoint p, PixelPoint q, std::uint8_t attribute);

}  // namespace quombel
