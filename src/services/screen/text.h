#pragma once
// Text on the graphics screen: 80 x 30 opaque cells, the pending wrap at
// column 81, scrolling of rows 1 to 29 only, and the key label line in row 30.

#include <cstdint>
#include <source_location>
#include <string_view>

#include "services/numbers/single.h"
#include "services/services.h"

namespace quombel {

// Draws the glyph of code into the cursor's cell (glyph pixels in the text
// colour, the rest 0), wrapping first at a pending wrap, then advances.
void put_char(Services& services, std::uint8_t code);

// Column 1 of the next row; scrolls rows 1 to 29 at the window's last row.
void new_line(Services& services);

// One item: a new line first when it does not fit the rest of the line.
void print_string(Services& services, std::string_view text, bool line_end);

// format_number and one space, as one item; no line end.
void print_number(Services& services, Single value);

// Error 5 outside 0 to 15.
void set_text_color(Services& services, std::int16_t color,
                    std::source_location site = std::source_location::current());

// Error 5 unless row is 1 to 29 or 30 and column 1 to 80; cancels a pending wrap.
void locate(Services& services, std::int16_t row, std::int16_t column,
            std::source_location site = std::source_location::current());

// Standard output on the graphics screen, as on a teletype: CR to column 1,
// LF one row down (scrolling at the window's end), anything else put_char.
void teletype_char(Services& services, std::uint8_t code);

}  // namespace quombel
