/*
 * Each way of drawing first settles whether the picture must be drawn whole, judging by
 * drawn_into, then has rows_to_draw fill the window's bands with the rows to convert, and converts
 * just those. The pointer returned has to be in drawn_into at the next call, since the choice
 * between whole and partial drawing rests on it.
 */
#include "platform/desktop/window/window_draw.h"

#include "platform/frame/window_scale.h"

namespace quombel {

namespace {

PixelTarget target_of(SDL_Surface* surface) {
  // The pitch is in bytes and the target counts pixels, so 2560 becomes 640; this holds only for
  // the 4-byte pixels that window_surface insists on.
  return PixelTarget{static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4, surface->w,
                     surface->h};
}

SDL_Rect sdl_rect(const ScreenRect& r) {
  return SDL_Rect{r.x, r.y, r.width, r.height};
}

// The rows to draw: all of them when the window is drawn whole, else those
// that changed since they were last drawn.
int rows_to_draw(SdlWindow& window, bool whole) {
  window.bands_taken =
      take_rows_to_show(window.source.attributes, window.shown.data(), window.bands, whole,
                        RowLook{window.source.row_stamps, &window.shown_rows});
  return window.bands_taken;
}

}  // namespace

SDL_Surface* window_surface(SdlWindow& window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window.window);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return nullptr;
  return surface;
}

const void* draw_on_surface(SdlWindow& window) {
  SDL_Surface* surface = window_surface(window);
  if (surface == nullptr) return nullptr;
  const bool whole = window.drawn_into == nullptr || surface->pixels != window.drawn_into;
  const ScreenRect place = picture_rect(surface->w, surface->h);
  const int bands = rows_to_draw(window, whole);
  if (bands == 0) return surface->pixels;
  // The rows already count as shown here, so a failure must answer null: kept in drawn_into, it
  // makes the next draw whole and brings them back.
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return nullptr;
  if (whole) {
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    for (const ScreenRect& border : border_rects(surface->w, surface->h, place)) {
      if (border.width == 0) continue;
      const SDL_Rect area = sdl_rect(border);
      SDL_FillRect(surface, &area, black);
    }
  }
  std::array<SDL_Rect, kMostRowBands> sent{};
  int count = 0;
  for (int i = 0; i < bands; ++i) {
    const ScreenRect covered = draw_picture_rows(window.source.attributes, window.colours,
                                                 window.bands[i], place, target_of(surface));
    // A band may cover nothing of the surface; it is then left out, so count can be less than
    // bands.
    if (covered.width > 0) sent[count++] = sdl_rect(covered);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  // A whole draw sends the borders too, which the rectangles in sent leave out.
  if (whole) {
    SDL_UpdateWindowSurface(window.window);
  } else if (count > 0) {
    SDL_UpdateWindowSurfaceRects(window.window, sent.data(), count);
  }
  return surface->pixels;
}

const void* draw_with_renderer(SdlWindow& window) {
  const bool whole = window.drawn_into == nullptr;
  const int bands = rows_to_draw(window, whole);
  for (int i = 0; i < bands; ++i) {
    const RowBand band = window.bands[i];
    const SDL_Rect rows{0, band.first, kPictureWidth, band.count};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(window.texture, &rows, &pixels, &pitch) != 0) return nullptr;
    const PixelTarget target{static_cast<std::uint32_t*>(pixels), pitch / 4, kPictureWidth,
                             band.count};
    // The locked pixels begin at the band's first row, so the source moves on to it and the band
    // is renumbered from 0: for first 16 and count 32, source row 16 lands in target row 0.
    draw_picture_rows(window.source.attributes + band.first * kPictureWidth, window.colours,
                      RowBand{0, band.count}, ScreenRect{0, 0, kPictureWidth, kPictureHeight},
                      target);
    SDL_UnlockTexture(window.texture);
  }
  if (bands == 0 && !whole) return window.texture;
  SDL_SetRenderDrawColor(window.renderer, 0, 0, 0, 255);
  // What a renderer held before is not dependable after a present, so borders and picture are laid
  // down anew even for one changed row.
  SDL_RenderClear(window.renderer);
  int width = 0;
  int height = 0;
  // The output is measured in pixels, which can differ from the window's size on a scaled display.
  if (SDL_GetRendererOutputSize(window.renderer, &width, &height) != 0) {
    SDL_GetWindowSize(window.window, &width, &height);
  }
  const SDL_Rect target = sdl_rect(picture_rect(width, height));
  SDL_RenderCopy(window.renderer, window.texture, nullptr, &target);
  SDL_RenderPresent(window.renderer);
  return window.texture;
}

}  // namespace quombel
