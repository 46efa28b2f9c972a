#include "platform/wayland/wayland_draw.h"

#include <wayland-client.h>

#include <algorithm>

namespace quombel {

namespace {

// The part of the area that the band's picture rows cover where place puts them.
ScreenRect band_rect(RowBand band, const ScreenRect& place, int width, int height) {
  const int scale = place.width / kPictureWidth;
  const int top = std::clamp(place.y + band.first * scale, 0, height);
  const int bottom = std::clamp(place.y + (band.first + band.count) * scale, top, height);
  const int left = std::clamp(place.x, 0, width);
  const int right = std::clamp(place.x + place.width, left, width);
  return ScreenRect{left, top, right - left, bottom - top};
}

void fill_black(const PixelTarget& target, const ScreenRect& area) {
  for (int y = area.y; y < area.y + area.height; ++y) {
    std::fill_n(target.pixels + std::size_t{1} * y * target.pitch + area.x, area.width, 0u);
  }
}

// Brings the buffer up to the picture: whole when it is new, else the rows
// that changed since it was last drawn.
void draw_into(const WaylandWindow& window, WaylandBuffer& buffer, const ScreenRect& place) {
  const PixelTarget target{buffer.pixels, buffer.width, buffer.width, buffer.height};
  RowBands own{};
  const bool fresh = buffer.drawn.empty();
  if (fresh) {
    for (const ScreenRect& border : border_rects(buffer.width, buffer.height, place)) {
      fill_black(target, border);
    }
    buffer.drawn.resize(window.shown.size());
  }
  const int count = take_rows_to_show(window.source.attributes, buffer.drawn.data(), own, fresh);
  for (int i = 0; i < count; ++i) {
    draw_picture_rows(window.source.attributes, window.colours, own[i], place, target);
  }
}

}  // namespace

bool draw_wayland_frame(WaylandWindow& window) {
  const WaylandShell& shell = window.shell;
  const DeviceSize size = device_size(shell.width, shell.height, shell.scale);
  WaylandBuffer* buffer = free_wayland_buffer(window.buffers, size.width, size.height);
  if (buffer == nullptr) return false;
  const bool whole = window.stale;
  window.bands_taken =
      take_rows_to_show(window.source.attributes, window.shown.data(), window.bands, whole);
  if (window.bands_taken == 0) return true;
  const ScreenRect place = picture_rect(size.width, size.height);
  draw_into(window, *buffer, place);
  std::array<ScreenRect, kMostRowBands> changed{};
  int count = 0;
  if (whole) {
    changed[count++] = ScreenRect{0, 0, size.width, size.height};
  } else {
    for (int i = 0; i < window.bands_taken; ++i) {
      const ScreenRect rows = band_rect(window.bands[i], place, size.width, size.height);
      if (rows.width > 0 && rows.height > 0) changed[count++] = rows;
    }
  }
  attach_wayland_buffer(shell.surface, *buffer, changed.data(), count);
  wl_surface_commit(shell.surface);
  wl_display_flush(window.display);
  return true;
}

}  // namespace quombel
