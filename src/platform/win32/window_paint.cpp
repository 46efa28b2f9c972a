/*
 * Turns the picture's attributes into pixels and puts them into each window. refresh_window drives
 * it: it asks the pacing whether a frame is due, finds the changed rows, converts and paints them,
 * hands them to the recording and notes the frame as shown. The pixels stay in the Win32Window, so
 * paint_whole can answer WM_PAINT from them without converting again or counting a new frame.
 */
#include "platform/win32/window_paint.h"

#include <algorithm>
#include <string>

#include "platform/win32/handle_write.h"

namespace quombel {

namespace {

// Describes count rows of 32-bit pixels. At four bytes each, rows need no padding and no colour
// table; a positive height would mean the bottom row comes first.
BITMAPINFO rows_info(int count) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kPictureWidth;
  info.bmiHeader.biHeight = -count;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

SIZE client_size(HWND handle) {
  RECT client{};
  GetClientRect(handle, &client);
  return SIZE{client.right - client.left, client.bottom - client.top};
}

// Puts picture rows first to first + count - 1, as they are in pixels, where
// the picture goes in the window.
void put_rows(const Win32Window& window, HDC dc, const ScreenRect& place, int first, int count) {
  // At a place 1280 wide and a picture 640 wide the scale is 2, so rows 100 to 109 land 200 pixels
  // below the place's top, 20 pixels high.
  const int scale = place.width / kPictureWidth;
  const BITMAPINFO info = rows_info(count);
  // The data pointer is moved to the first row and the header describes only these rows, so the
  // source rectangle starts at 0, 0.
  StretchDIBits(dc, place.x, place.y + first * scale, kPictureWidth * scale, count * scale, 0, 0,
                kPictureWidth, count, window.pixels.data() + first * kPictureWidth, &info,
                DIB_RGB_COLORS, SRCCOPY);
}

void fill_black(HDC dc, const ScreenRect& r) {
  // A border that is not there has no width. The stock brush belongs to the system and is not
  // deleted.
  if (r.width == 0) return;
  const RECT area{r.x, r.y, r.x + r.width, r.y + r.height};
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void convert_rows(Win32Window& window, RowBand band) {
  for (int y = band.first; y < band.first + band.count; ++y) {
    convert_row(window.source.attributes + y * kPictureWidth, kPictureWidth, window.colours, 1,
                window.pixels.data() + y * kPictureWidth);
  }
}

void record_shown(const Win32Window& window, int bands, MonotonicTime now) {
  std::string reason;
  // The first bands entries of window.bands are the rows this frame changed.
  if (window.recording == nullptr || hand_shown_bands(window.recording->queue, window.source,
                                                      window.bands.data(), bands, now, reason)) {
    return;
  }
  write_all(GetStdHandle(STD_ERROR_HANDLE), reason + "\n");
}

}  // namespace

void paint_whole(const Win32Window& window, HWND handle, HDC dc) {
  const SIZE size = client_size(handle);
  if (window.place.kind == WindowKind::preview) {
    const ScreenRect fit = preview_rect(size.cx, size.cy);
    // The whole area is blacked first, as the fitted picture then covers its part of it.
    fill_black(dc, ScreenRect{0, 0, static_cast<int>(size.cx), static_cast<int>(size.cy)});
    // HALFTONE blends pixels, which keeps a shrunken picture readable; GDI asks for the brush
    // origin to be set after choosing it.
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    const BITMAPINFO info = rows_info(kPictureHeight);
    StretchDIBits(dc, fit.x, fit.y, fit.width, fit.height, 0, 0, kPictureWidth, kPictureHeight,
                  window.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    return;
  }
  const ScreenRect place = picture_rect(size.cx, size.cy);
  // Only the borders are blacked, not the picture's own place, which would flicker.
  for (const ScreenRect& border : border_rects(size.cx, size.cy, place)) fill_black(dc, border);
  SetStretchBltMode(dc, COLORONCOLOR);
  put_rows(window, dc, place, 0, kPictureHeight);
}

// Tries the full width first, then the full height if that is too tall. For a 640 x 480 picture in
// 152 x 112, the height would be 114, so it becomes 112 and the width 149, placed at 1, 0. An
// empty area still gives one pixel.
ScreenRect preview_rect(int area_width, int area_height) {
  int width = area_width;
  int height = width * kPictureHeight / kPictureWidth;
  if (height > area_height) {
    height = area_height;
    width = height * kPictureWidth / kPictureHeight;
  }
  width = std::max(width, 1);
  height = std::max(height, 1);
  return ScreenRect{(area_width - width) / 2, (area_height - height) / 2, width, height};
}

void refresh_window(Win32Window& window, MonotonicTime now, Refresh refresh) {
  if (!window_is_open(window)) return;
  // Read once, so the revision judged due is the same one noted as shown at the end.
  const std::uint32_t revision = *window.source.revision;
  if (!frame_due(window.pace, revision, false, now, refresh)) return;
  // The saver's window on each monitor shows the same picture.
  const auto each_pane = [&window](const auto& paint) {
    paint(window.handle, window.dc);
    for (const Win32Pane& pane : window.other_monitors) paint(pane.handle, pane.dc);
  };
  // Done even when everything is painted below, as the recording takes its rows from these bands.
  const int bands = take_changed_rows(window.source.attributes, window.shown.data(), window.bands,
                                      RowLook{window.source.row_stamps, &window.shown_rows});
  if (!window.drawn_once || window.place.kind == WindowKind::preview) {
    // The first time, and always in the preview, which is scaled whole.
    convert_rows(window, RowBand{0, kPictureHeight});
    window.drawn_once = true;
    each_pane([&window](HWND handle, HDC dc) { paint_whole(window, handle, dc); });
  } else {
    // Rows are converted once, then put into every window at that window's own scale. Borders are
    // left alone here; a change of size has them painted through WM_PAINT.
    for (int i = 0; i < bands; ++i) convert_rows(window, window.bands[i]);
    each_pane([&window, bands](HWND handle, HDC dc) {
      const SIZE size = client_size(handle);
      const ScreenRect place = picture_rect(size.cx, size.cy);
      SetStretchBltMode(dc, COLORONCOLOR);
      for (int i = 0; i < bands; ++i) {
        put_rows(window, dc, place, window.bands[i].first, window.bands[i].count);
      }
    });
  }
  // GDI may hold drawing calls back in a batch; this sends them out before the frame is noted as
  // shown.
  GdiFlush();
  record_shown(window, bands, now);
  note_frame_shown(window.pace, revision, now);
}

// Nothing is due without an open window.
std::optional<MonotonicTime> window_refresh_due(const Win32Window& window) {
  if (!window_is_open(window)) return std::nullopt;
  return next_frame_due(window.pace, *window.source.revision, false);
}

}  // namespace quombel
