#pragma once
// Which part of the picture changed since it was last recorded.

#include <cstdint>

#include "platform/frame/row_stamps.h"
#include "platform/frame/window_scale.h"

namespace quombel {

// Rectangles here are of picture pixels: x to x + width - 1 of rows y to
// y + height - 1, empty when width or height is 0.
bool is_empty(const ScreenRect& rect);

// The smallest rectangle holding both; either may be empty.
ScreenRect unite(const ScreenRect& a, const ScreenRect& b);

// Compares rows first_row to end_row - 1 of picture (640 x 480 attributes)
// with canvas, copies those that differ into canvas, and answers the
// smallest rectangle holding every pixel that differed (empty when none).
// Rows outside the range are taken as unchanged. A row whose stamp is as look
// saw it when canvas last took it is not compared; the range's stamps are
// then noted as seen.
ScreenRect take_changed_rect(const std::uint8_t* picture, std::uint8_t* canvas, int first_row,
                             int end_row, RowLook look = {});

// Copies rect's rows of picture (640 x 480 attributes) into rows, one after
// another, as a recording is handed a frame.
void copy_rect_rows(const std::uint8_t* picture, const ScreenRect& rect, std::uint8_t* rows);

// The colours (a bit each, colour 0 lowest) that the pixels of now which
// differ from was have, over width pixels.
unsigned changed_colours(const std::uint8_t* now, const std::uint8_t* was, int width);

// Row is now, with clear for each pixel that is as in was, over width pixels.
void clear_unchanged(const std::uint8_t* now, const std::uint8_t* was, int width,
                     std::uint8_t clear, std::uint8_t* row);

}  // namespace quombel
