#pragma once
// The picture's colour attributes turned into window pixels: a 16-entry table
// of 32-bit pixels applied to whole rows, each picture pixel a square of
// scale x scale screen pixels; and which rows changed since a frame was shown.

#include <array>
#include <cstdint>

#include "platform/frame/row_stamps.h"
#include "platform/frame/window_scale.h"
#include "platform/platform.h"

namespace quombel {

// The 16 colours as pixels of the target's own format; attributes are taken
// by their low four bits.
using FramePalette = std::array<std::uint32_t, 16>;

// Writes count attributes as count * scale pixels, each repeated scale times.
void convert_row(const std::uint8_t* attributes, int count, const FramePalette& palette, int scale,
                 std::uint32_t* out);

// Whether two rows of the picture (640 attributes each) are the same.
bool same_row(const std::uint8_t* a, const std::uint8_t* b);

// Rows first to first + count - 1 of the picture.
struct RowBand {
  int first = 0;
  int count = 0;
  friend bool operator==(const RowBand&, const RowBand&) = default;
};

// At most this many bands: every other row changed.
inline constexpr int kMostRowBands = (kPictureHeight + 1) / 2;
using RowBands = std::array<RowBand, kMostRowBands>;

// Compares the picture (640 x 480 attributes) row by row with shown, the copy
// last shown, copies the rows that differ into shown, and gives them as runs
// of neighbouring rows, top to bottom: their number. A row whose stamp is as
// look saw it when shown was last taken is not compared; the stamps are then
// noted as seen.
int take_changed_rows(const std::uint8_t* picture, std::uint8_t* shown, RowBands& bands,
                      RowLook look = {});

// The rows a frame shows: every row, as one band, when the frame is drawn
// whole (shown becomes a copy of the picture), else those that changed since
// shown (take_changed_rows); the number of bands.
int take_rows_to_show(const std::uint8_t* picture, std::uint8_t* shown, RowBands& bands, bool whole,
                      RowLook look = {});

// 32-bit pixels, row after row, pitch pixels apart.
struct PixelTarget {
  std::uint32_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
};

// Draws the band's picture rows into target, where place (a whole-factor
// rectangle, see picture_rect) puts the picture; what falls outside the
// target is cut. Answers the target's rectangle it covered (empty when none).
ScreenRect draw_picture_rows(const std::uint8_t* picture, const FramePalette& palette, RowBand band,
                             const ScreenRect& place, const PixelTarget& target);

}  // namespace quombel
