/*
 * Draws one frame of the picture and commits it. draw_wayland_frame gets a free buffer, takes the
 * rows that differ from those shown, marks them stale in both buffers, and lets draw_into redraw
 * what this buffer has missed. The damage named to the compositor covers only the rows taken now,
 * which can be fewer than those redrawn.
 */
#include "platform/wayland/wayland_draw.h"

#include <wayland-client.h>

#include <algorithm>

#include "platform/wayland/wayland_surfaces.h"

namespace quombel {

namespace {

// The part of the buffer that the band's picture rows cover where place puts them.
ScreenRect band_rect(RowBand band, const ScreenRect& place, int width, int height) {
  // With place.y 6 and a magnification of 3, a band of 2 rows from row 10 covers 36 up to 42. Each
  // far edge is clamped from its near one, so a band outside the buffer comes out empty, not
  // negative.
  const int scale = place.width / kPictureWidth;
  const int top = std::clamp(place.y + band.first * scale, 0, height);
  const int bottom = std::clamp(place.y + (band.first + band.count) * scale, top, height);
  const int left = std::clamp(place.x, 0, width);
  const int right = std::clamp(place.x + place.width, left, width);
  return ScreenRect{left, top, right - left, bottom - top};
}

// Brings the buffer up to the picture: whole when it is new (its memory is
// black to begin with), else the rows that changed since it was last drawn.
void draw_into(const WaylandWindow& window, WaylandBuffer& buffer, const ScreenRect& place) {
  const PixelTarget target{buffer.pixels, buffer.width, buffer.width, buffer.height};
  if (!buffer.drawn) buffer.stale_rows.set();
  buffer.drawn = true;
  for (int row = 0; row < kPictureHeight;) {
    if (!buffer.stale_rows.test(static_cast<std::size_t>(row))) {
      ++row;
      continue;
    }
    // Neighbouring stale rows are gathered into one band, so a new buffer is drawn in a single
    // call.
    RowBand band{row, 0};
    while (row < kPictureHeight && buffer.stale_rows.test(static_cast<std::size_t>(row))) {
      ++band.count;
      ++row;
    }
    draw_picture_rows(window.source.attributes, window.colours, band, place, target);
  }
  buffer.stale_rows.reset();
}

}  // namespace

bool draw_wayland_frame(WaylandWindow& window) {
  const WaylandShell& shell = window.shell;
  const PictureSurface surface = picture_surface(shell.width, shell.height, shell.scale);
  const DeviceSize size = surface.buffer;
  // Asked for before any rows are taken, so that a frame given up here leaves them still to be
  // shown.
  WaylandBuffer* buffer = free_wayland_buffer(window.buffers, size.width, size.height);
  if (buffer == nullptr) return false;
  const bool whole = window.stale;
  if (whole && !place_picture_surface(window, surface)) return false;
  window.bands_taken =
      take_rows_to_show(window.source.attributes, window.shown.data(), window.bands, whole,
                        RowLook{window.source.row_stamps, &window.shown_rows});
  // Nothing changed: the buffer was not attached, so it stays free for the next frame.
  if (window.bands_taken == 0) return true;
  // Must come before draw_into, which draws from the stale marks and clears them for this buffer
  // alone.
  note_changed_rows(window.buffers, window.bands.data(), window.bands_taken);
  draw_into(window, *buffer, surface.picture);
  std::array<ScreenRect, kMostRowBands> changed{};
  int count = 0;
  if (whole) {
    changed[count++] = ScreenRect{0, 0, size.width, size.height};
  } else {
    for (int i = 0; i < window.bands_taken; ++i) {
      const ScreenRect rows = band_rect(window.bands[i], surface.picture, size.width, size.height);
      if (rows.width > 0 && rows.height > 0) changed[count++] = rows;
    }
  }
  attach_wayland_buffer(shell.picture, *buffer, changed.data(), count);
  commit_wayland_surfaces(window);
  return true;
}

}  // namespace quombel
