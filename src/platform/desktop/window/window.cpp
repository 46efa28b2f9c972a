#include "platform/desktop/window/window.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/desktop/window/display_connection.h"
#include "platform/desktop/window/display_path.h"
#include "platform/desktop/window/x11_windows.h"
#include "platform/frame/window_scale.h"
#include "platform/posix/process/quiet_stderr.h"
#include "platform/posix/terminal/terminal.h"

namespace quombel {

namespace {

// Drivers that SDL falls back to when there is no graphical session: they
// show nothing, so only a user who names one gets it.
bool shows_nothing(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy";
}

bool driver_named_by_user(std::string_view driver) {
  const char* named = std::getenv("SDL_VIDEODRIVER");
  return named != nullptr && names_video_driver(named, driver);
}

void destroy(Window& window) {
  close_wayland_buffers(window.wayland);
  if (window.texture != nullptr) SDL_DestroyTexture(window.texture);
  if (window.renderer != nullptr) SDL_DestroyRenderer(window.renderer);
  if (window.window != nullptr) SDL_DestroyWindow(window.window);
  window.texture = nullptr;
  window.renderer = nullptr;
  window.window = nullptr;
}

bool fail(Window& window, std::string& reason, std::string text) {
  reason = std::move(text);
  destroy(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return false;
}

// The window's surface as 32-bit pixels; nothing when it has another depth.
SDL_Surface* window_surface(Window& window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window.window);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return nullptr;
  return surface;
}

PixelTarget target_of(SDL_Surface* surface) {
  return PixelTarget{static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4, surface->w,
                     surface->h};
}

SDL_Rect sdl_rect(const ScreenRect& r) {
  return SDL_Rect{r.x, r.y, r.width, r.height};
}

FramePalette palette_in(const SDL_PixelFormat* format, const std::array<Rgb, 16>& palette) {
  FramePalette colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = SDL_MapRGB(format, palette[i].red, palette[i].green, palette[i].blue);
  }
  return colours;
}

// The rows to draw: all of them when the window is drawn whole, else those
// that changed since they were last drawn.
int rows_to_draw(Window& window, bool whole) {
  if (!whole) {
    window.bands_taken =
        take_changed_rows(window.source.attributes, window.shown.data(), window.bands);
    return window.bands_taken;
  }
  std::memcpy(window.shown.data(), window.source.attributes, window.shown.size());
  window.bands[0] = RowBand{0, kPictureHeight};
  window.bands_taken = 1;
  return 1;
}

// Records the frame just taken as shown, in which only the rows taken can
// have changed; a recording that stops says so in one line.
void record_shown(Window& window, MonotonicTime now) {
  if (window.recording == nullptr || window.bands_taken == 0) return;
  const RowBand first = window.bands[0];
  const RowBand last = window.bands[window.bands_taken - 1];
  std::string reason;
  if (!record_frame(*window.recording, window.source, first.first, last.first + last.count, now,
                    reason)) {
    write_all(STDERR_FILENO, reason + "\n");
  }
}

// The surface path: the changed rows are converted, magnified and sent
// straight into the window's surface, and only they go to the display.
// Answers what was drawn into; none when the rows could not be drawn,
// though taken as shown.
const void* draw_on_surface(Window& window) {
  SDL_Surface* surface = window_surface(window);
  if (surface == nullptr) return nullptr;
  const bool whole = window.drawn_into == nullptr || surface->pixels != window.drawn_into;
  const ScreenRect place = picture_rect(surface->w, surface->h);
  const int bands = rows_to_draw(window, whole);
  if (bands == 0) return surface->pixels;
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
    if (covered.width > 0) sent[count++] = sdl_rect(covered);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(window.window);
  } else if (count > 0) {
    SDL_UpdateWindowSurfaceRects(window.window, sent.data(), count);
  }
  return surface->pixels;
}

// The part of the area that the band's picture rows cover where place puts them.
SDL_Rect band_rect(RowBand band, const ScreenRect& place, int width, int height) {
  const int scale = place.width / kPictureWidth;
  const int top = std::clamp(place.y + band.first * scale, 0, height);
  const int bottom = std::clamp(place.y + (band.first + band.count) * scale, top, height);
  const int left = std::clamp(place.x, 0, width);
  const int right = std::clamp(place.x + place.width, left, width);
  return SDL_Rect{left, top, right - left, bottom - top};
}

void fill_black(const PixelTarget& target, const ScreenRect& area) {
  for (int y = area.y; y < area.y + area.height; ++y) {
    std::fill_n(target.pixels + std::size_t{1} * y * target.pitch + area.x, area.width, 0u);
  }
}

// The Wayland path: the rows that changed since the buffer at hand was last
// drawn are drawn into it, and those that changed since the last buffer shown
// are named to the compositor. Answers as draw_on_surface: none when the
// compositor holds every buffer.
const void* draw_on_wayland_buffers(Window& window) {
  const bool whole = window.drawn_into == nullptr;
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(window.window, &width, &height);
  WaylandBuffer* buffer = free_wayland_buffer(window.wayland, width, height);
  if (buffer == nullptr) return nullptr;
  const int bands = rows_to_draw(window, whole);
  if (bands == 0) return &window.wayland;
  const ScreenRect place = picture_rect(width, height);
  const PixelTarget target{buffer->pixels, width, width, height};
  RowBands own{};
  int own_bands = 1;
  if (buffer->drawn.empty()) {
    for (const ScreenRect& border : border_rects(width, height, place)) fill_black(target, border);
    buffer->drawn.assign(window.source.attributes, window.source.attributes + window.shown.size());
    own[0] = RowBand{0, kPictureHeight};
  } else {
    own_bands = take_changed_rows(window.source.attributes, buffer->drawn.data(), own);
  }
  for (int i = 0; i < own_bands; ++i) {
    draw_picture_rows(window.source.attributes, window.colours, own[i], place, target);
  }
  std::array<SDL_Rect, kMostRowBands> changed{};
  int count = 0;
  if (whole) {
    changed[count++] = SDL_Rect{0, 0, width, height};
  } else {
    for (int i = 0; i < bands; ++i) {
      const SDL_Rect rows = band_rect(window.bands[i], place, width, height);
      if (rows.w > 0 && rows.h > 0) changed[count++] = rows;
    }
  }
  show_wayland_buffer(window.wayland, *buffer, changed.data(), count);
  return &window.wayland;
}

// The renderer path: the changed rows go into the texture, which the
// renderer scales into the window. Answers as draw_on_surface.
const void* draw_with_renderer(Window& window) {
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
    draw_picture_rows(window.source.attributes + band.first * kPictureWidth, window.colours,
                      RowBand{0, band.count}, ScreenRect{0, 0, kPictureWidth, kPictureHeight},
                      target);
    SDL_UnlockTexture(window.texture);
  }
  if (bands == 0 && !whole) return window.texture;
  SDL_SetRenderDrawColor(window.renderer, 0, 0, 0, 255);
  SDL_RenderClear(window.renderer);
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(window.renderer, &width, &height) != 0) {
    SDL_GetWindowSize(window.window, &width, &height);
  }
  const SDL_Rect target = sdl_rect(picture_rect(width, height));
  SDL_RenderCopy(window.renderer, window.texture, nullptr, &target);
  SDL_RenderPresent(window.renderer);
  return window.texture;
}

bool has_gpu_device() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

std::string gl_renderer_name() {
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr) return {};
  const unsigned char* name = get_string(kGlRenderer);
  return name != nullptr ? reinterpret_cast<const char*>(name) : std::string{};
}

// A renderer with its streaming texture, made with these flags; false (and
// none) when SDL cannot make both.
bool make_renderer(Window& window, Uint32 flags) {
  window.renderer = SDL_CreateRenderer(window.window, -1, flags);
  if (window.renderer == nullptr) return false;
  window.texture = SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, kPictureWidth, kPictureHeight);
  if (window.texture == nullptr) {
    SDL_DestroyRenderer(window.renderer);
    window.renderer = nullptr;
    return false;
  }
  SDL_SetTextureScaleMode(window.texture, SDL_ScaleModeNearest);
  return true;
}

void drop_renderer(Window& window) {
  SDL_DestroyTexture(window.texture);
  SDL_DestroyRenderer(window.renderer);
  window.texture = nullptr;
  window.renderer = nullptr;
}

// A renderer where one is worth its cost (see display_path.h); none on the
// surface path.
void choose_renderer(Window& window) {
  const bool named = std::getenv("SDL_RENDER_DRIVER") != nullptr;
  if (!renderer_worth_trying(named, has_gpu_device()) || !make_renderer(window, 0)) return;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(window.renderer, &info);
  const std::string_view driver = info.name != nullptr ? info.name : "";
  const std::string gl = driver.starts_with("opengl") ? gl_renderer_name() : std::string{};
  if (!keep_renderer(named, driver, gl)) drop_renderer(window);
}

bool changed_since_shown(const Window& window) {
  return window.shown_revision != *window.source.revision;
}

}  // namespace

bool names_video_driver(std::string_view named, std::string_view driver) {
  const auto lower = [](std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
  };
  return lower(named).find(lower(driver)) != std::string::npos;
}

bool window_is_open(const Window& window) {
  return window.window != nullptr;
}

bool open_window(Window& window, const DisplaySource& source, std::string& reason,
                 const WindowPlacement& placement) {
  if (window_is_open(window)) return true;
  if (source.attributes == nullptr || source.revision == nullptr) {
    reason = "cannot open a window: there is no picture to show";
    return false;
  }
  // Signals are the program's own business, and the picture must stay sharp.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // The window's surface is our own memory sent to the display, not a GL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  x11_catch_window_errors();
  int started = 0;
  {
    const QuietStderr quiet;
    started = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (started != 0) {
    reason = "cannot open a window: " + named_driver_reason(driver_named_by_user("x11"),
                                                            driver_named_by_user("wayland"),
                                                            SDL_GetError());
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || (shows_nothing(driver) && !driver_named_by_user(driver))) {
    return fail(
        window, reason,
        "cannot open a window: " + no_display_reason(driver != nullptr ? driver : "unknown"));
  }
  // A screen saver's window is an X window, which no other driver can reach.
  if (placement.kind == WindowKind::foreign && std::string_view(driver) != "x11") {
    return fail(window, reason, saver_needs_x_reason(placement.foreign_id, driver));
  }
  watch_display_connection();
  finish_on_lost_display(window.recording);

  window.window = create_placed_window(placement, reason);
  if (window.window == nullptr) return fail(window, reason, reason);
  window.kind = placement.kind;
  choose_renderer(window);
  // On Wayland the window has no surface: buffers of the program's own, or
  // failing those any renderer SDL can make.
  const bool wayland = window.renderer == nullptr && on_wayland(window.window);
  if (wayland && !open_wayland_buffers(window.wayland, window.window) &&
      !make_renderer(window, 0)) {
    return fail(window, reason, std::string("cannot draw in the window: ") + SDL_GetError());
  }
  // A surface of another depth is left to SDL's software renderer.
  if (!wayland && window.renderer == nullptr && window_surface(window) == nullptr &&
      !make_renderer(window, SDL_RENDERER_SOFTWARE)) {
    return fail(window, reason, std::string("cannot draw in the window: ") + SDL_GetError());
  }
  if (window.renderer != nullptr || wayland_buffers_open(window.wayland)) {
    SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
    window.colours = palette_in(format, source.palette);
    SDL_FreeFormat(format);
  } else {
    window.colours = palette_in(window_surface(window)->format, source.palette);
  }
  window.source = source;
  window.shown.assign(static_cast<std::size_t>(kPictureWidth) * kPictureHeight, 0);
  window.shown_revision.reset();
  window.drawn_into = nullptr;
  window.keys = KeyTextReader{};
  window.close_requested = false;
  if (window.kind != WindowKind::foreign) SDL_StartTextInput();
  refresh_window(window, std::chrono::steady_clock::now(), Refresh::at_once);
  return true;
}

void close_window(Window& window) {
  if (!window_is_open(window)) return;
  if (window.kind != WindowKind::foreign) SDL_StopTextInput();
  destroy(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void refresh_window(Window& window, MonotonicTime now, Refresh refresh) {
  if (!window_is_open(window)) return;
  const std::uint32_t revision = *window.source.revision;
  const bool changed = changed_since_shown(window);
  if (!changed && window.drawn_into != nullptr) return;
  if (refresh == Refresh::when_due && now - window.last_shown < kFramePeriod) return;
  window.bands_taken = 0;
  // Rows taken as shown but not drawn are drawn with all the others next time.
  window.drawn_into = window.renderer != nullptr             ? draw_with_renderer(window)
                      : wayland_buffers_open(window.wayland) ? draw_on_wayland_buffers(window)
                                                             : draw_on_surface(window);
  record_shown(window, now);
  window.shown_revision = revision;
  window.last_shown = now;
}

std::optional<MonotonicTime> window_refresh_due(const Window& window) {
  if (!window_is_open(window) || (!changed_since_shown(window) && window.drawn_into != nullptr)) {
    return std::nullopt;
  }
  return window.last_shown + kFramePeriod;
}

void handle_window_event(Window& window, const SDL_Event& event, std::deque<KeyPress>& queue) {
  if (take_full_screen_toggle(window.window, window.kind, event)) return;
  switch (event.type) {
    case SDL_QUIT:
      end_if_display_lost(window.window);  // SDL's Wayland driver says so this way
      window.close_requested = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          window.close_requested = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          window.drawn_into = nullptr;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      window.shown_revision.reset();  // the texture's content may be lost
      window.drawn_into = nullptr;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      read_sdl_key_event(window.keys, event, queue);
      break;
    default:
      break;
  }
}

void finish_window_events(Window& window, std::deque<KeyPress>& queue) {
  settle_sdl_key_events(window.keys, queue);
  // A screen saver's window that its owner took away ends the run, as a close does.
  if (window.kind == WindowKind::foreign && x11_adopted_window_gone()) {
    window.close_requested = true;
  }
}

}  // namespace quombel
