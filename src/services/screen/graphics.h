#pragma once
// Drawing lines, boxes and circles on the graphics screen from the
// demonstration's Single coordinates. Every call checks and converts all its
// arguments before it writes a pixel, so a call that stops the program has
// drawn nothing; each is error 5 before enter_graphics_mode.

#include <cstdint>
#include <source_location>

#include "services/numbers/single.h"
#include "services/services.h"

namespace quombel {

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
