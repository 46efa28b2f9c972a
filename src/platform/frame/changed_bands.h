#pragma once
// Which part of each run of changed rows changed: the columns too, so that a
// backend converts and puts only what differs from what it shows.

#include <array>
#include <cstdint>

#include "platform/frame/frame_convert.h"
#include "platform/frame/window_scale.h"

namespace quombel {

// The first column at which two rows of the picture (640 attributes each)
// differ, 640 when they are the same.
int first_difference(const std::uint8_t* a, const std::uint8_t* b);
// The last column at which they differ; they are known to differ somewhere.
int last_difference(const std::uint8_t* a, const std::uint8_t* b);

// Rectangles of picture pixels, one for each run of neighbouring changed rows.
using ChangedBands = std::array<ScreenRect, kMostRowBands>;

// As take_changed_rows, but each band is the smallest rectangle holding the
// pixels of its rows that differ from shown; the number of bands.
int take_changed_bands(const std::uint8_t* picture, std::uint8_t* shown, ChangedBands& bands,
                       RowLook look = {});

}  // namespace quombel
