#include "platform/web/browser/page_frame.h"

#include "platform/web/browser/page_imports.h"

namespace quombel {

void start_page_frame(PageFrame& frame, const std::array<Rgb, 16>& palette) {
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // Canvas pixels are bytes red, green, blue, alpha; read as a little-endian word.
    frame.palette[i] = 0xFF000000u | std::uint32_t{palette[i].blue} << 16 |
                       std::uint32_t{palette[i].green} << 8 | palette[i].red;
  }
  // No attribute is 255: every row differs from what is on the canvas at first.
  frame.shown.assign(std::size_t{kPictureWidth} * kPictureHeight, 0xFF);
  frame.pixels.resize(std::size_t{kPictureWidth} * kPictureHeight);
  frame.shown_revision.reset();
}

void show_page_frame(PageFrame& frame, const DisplaySource& source) {
  if (*source.revision == frame.shown_revision) return;
  frame.shown_revision = *source.revision;
  RowBands bands;
  const int count = take_changed_rows(source.attributes, frame.shown.data(), bands);
  if (count == 0) return;
  for (int i = 0; i < count; ++i) {
    const RowBand band = bands[static_cast<std::size_t>(i)];
    for (int row = band.first; row < band.first + band.count; ++row) {
      const std::size_t at = std::size_t{kPictureWidth} * row;
      convert_row(source.attributes + at, kPictureWidth, frame.palette, 1,
                  frame.pixels.data() + at);
    }
  }
  // The pixels hold the whole canvas as it is to be, so the rows between the
  // bands go too: one put a frame costs the page less than one a band.
  const int first = bands[0].first;
  const RowBand& last = bands[static_cast<std::size_t>(count - 1)];
  page_show_rows(frame.pixels.data() + std::size_t{kPictureWidth} * first, first,
                 last.first + last.count - first);
}

}  // namespace quombel
