#pragma once
// The graphics screen: switching to it, clearing it, and drawing lines, boxes
// and circles from the demonstration's Single coordinates. Every call checks
// and converts all its arguments before it writes a pixel, so a call that
// stops the program has drawn nothing.

#include <cstdint>
#include <optional>
#include <source_location>

#include "services/numbers/single.h"
#include "services/services.h"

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

// Rounds to nearest, ties to even; error 6 beyond the 32-bit range, then
// wraps into 16 bits (40000 gives -25536).
std::int16_t pixel_coordinate(Services& services, Single value,
                              std::source_location site = std::source_location::current());

// -1 is the current text colour; otherwise the low 8 bits, above 15 taken as 15.
std::uint8_t pixel_colour(const TextState& text, std::int16_t colour);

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

// Switches from the start-up text screen to the graphics screen, once; error 5
// when the display cannot show the picture.
void enter_graphics_mode(Services& services,
                         std::source_location site = std::source_location::current());

// Graphics screen: every pixel 0, text cursor home, key labels redrawn.
// Start-up text screen: blanks the terminal.
void clear_screen(Services& services);

// The line from (x1, y1) to (x2, y2), both ends included, clipped then drawn.
void draw_line(Services& services, Single x1, Single y1, Single x2, Single y2, std::int16_t colour,
               std::source_location site = std::source_location::current());

// The outline of the rectangle with opposite corners (x1, y1) and (x2, y2).
void draw_box(Services& services, Single x1, Single y1, Single x2, Single y2, std::int16_t colour,
              std::source_location site = std::source_location::current());

// The midpoint circle outline. Error 5 for colour below -1 or a negative
// radius (-0 included), error 6 for a radius that rounds above 32767.
void draw_circle(Services& services, Single centre_x, Single centre_y, Single radius,
                 std::int16_t colour, std::source_location site = std::source_location::current());

}  // namespace quombel
