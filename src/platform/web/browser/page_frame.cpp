#include "platform/web/browser/page_frame.h"

#include "platform/frame/changed_bands.h"
#include "platform/frame/frame_palette.h"
#include "platform/web/browser/page_imports.h"
#include "platform/web/browser/page_recording.h"

namespace quombel {

void start_page_frame(PageFrame& frame, const std::array<Rgb, 16>& palette) {
  frame.palette = pack_palette(palette, kRgbaBytesShifts);
  // No attribute is 255: every row differs from what is on the canvas at first.
  frame.shown.assign(std::size_t{kPictureWidth} * kPictureHeight, 0xFF);
  frame.pixels.resize(std::size_t{kPictureWidth} * kPictureHeight);
  frame.shown_rows = SeenRows{};
  frame.shown_revision.reset();
}

void show_page_frame(PageFrame& frame, const DisplaySource& source) {
  if (*source.revision == frame.shown_revision) return;
  frame.shown_revision = *source.revision;
  // Only the changed columns of each band: the browser's cost goes by the
  // pixels put, and a frame's changes are mostly a few columns wide.
  ChangedBands bands;
  const int count = take_changed_bands(source.attributes, frame.shown.data(), bands,
                                       RowLook{source.row_stamps, &frame.shown_rows});
  // The recording reads the canvas, not the picture, which may have moved on
  // by the time the page starts one.
  page_recording().canvas_rows = &frame.shown_rows;
  for (int i = 0; i < count; ++i) {
    const ScreenRect band = bands[static_cast<std::size_t>(i)];
    for (int row = band.y; row < band.y + band.height; ++row) {
      const std::size_t at = std::size_t{kPictureWidth} * row + band.x;
      convert_row(source.attributes + at, band.width, frame.palette, 1, frame.pixels.data() + at);
    }
    page_show_rect(frame.pixels.data(), band.x, band.y, band.width, band.height);
  }
}

}  // namespace quombel
