#pragma once
// The picture on the page's canvas: the part of each run of rows that
// changed since the last frame, made RGBA pixels and put on the canvas.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/frame/frame_convert.h"
#include "platform/frame/row_stamps.h"
#include "platform/platform.h"

namespace quombel {

struct PageFrame {
  FramePalette palette{};
  std::vector<std::uint8_t> shown;              // the attributes on the canvas
  SeenRows shown_rows;                          // their rows' stamps
  std::vector<std::uint32_t> pixels;            // the picture as RGBA, where it changed
  std::optional<std::uint32_t> shown_revision;  // none before the first frame
};

// Ready for a picture with this palette, none of whose rows is on the canvas.
void start_page_frame(PageFrame& frame, const std::array<Rgb, 16>& palette);

// Puts what changed on the canvas, unless the revision stands still, and
// tells the page's recording the stamps of the rows the canvas now shows.
void show_page_frame(PageFrame& frame, const DisplaySource& source);

}  // namespace quombel
