/*
 * Shows the program's picture in an SDL window and gathers its key and close events. Opening
 * builds window, renderer and streaming texture in that order, and a failure on the way takes down
 * what exists. Afterwards the source's revision counter tells refresh_window whether the texture
 * must be filled again, while the stale flag asks only for a redraw of what the texture holds.
 * Events set these flags or go to the key reader, and drawing is left to the next refresh.
 */
#include "platform/desktop/window.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/desktop/display_connection.h"
#include "platform/desktop/quiet_stderr.h"
#include "platform/desktop/window_scale.h"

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

// Goes from the inside out, because the texture belongs to the renderer and the renderer to the
// window. The null checks let it clear a half-opened window, and the nulls it leaves make
// window_is_open false.
void destroy(Window& window) {
  if (window.texture != nullptr) SDL_DestroyTexture(window.texture);
  if (window.renderer != nullptr) SDL_DestroyRenderer(window.renderer);
  if (window.window != nullptr) SDL_DestroyWindow(window.window);
  window.texture = nullptr;
  window.renderer = nullptr;
  window.window = nullptr;
}

// For failures after SDL_InitSubSystem has succeeded, which the quit here balances. The text is
// already built by the caller, so teardown cannot change the SDL error it quotes.
bool fail(Window& window, std::string& reason, std::string text) {
  reason = std::move(text);
  destroy(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return false;
}

// Turns one attribute byte per pixel into a 32-bit colour; only the low four bits choose among the
// 16 colours.
void upload_picture(Window& window) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(window.texture, nullptr, &pixels, &pitch) != 0) return;
  const std::uint8_t* attribute = window.source.attributes;
  for (int y = 0; y < kPictureHeight; ++y) {
    // The pitch is in bytes and may be more than four times the width, so each row's start is
    // reckoned in bytes.
    auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
    for (int x = 0; x < kPictureWidth; ++x) row[x] = window.colours[*attribute++ & 0x0F];
  }
  SDL_UnlockTexture(window.texture);
}

void draw(Window& window) {
  // Black fills whatever the picture's rectangle leaves free.
  SDL_SetRenderDrawColor(window.renderer, 0, 0, 0, 255);
  SDL_RenderClear(window.renderer);
  int width = 0;
  int height = 0;
  // The renderer's size is in pixels, which can differ from the window's size on a scaled display;
  // the window's size is only the fallback.
  if (SDL_GetRendererOutputSize(window.renderer, &width, &height) != 0) {
    SDL_GetWindowSize(window.window, &width, &height);
  }
  const ScreenRect place = picture_rect(width, height);
  const SDL_Rect target{place.x, place.y, place.width, place.height};
  SDL_RenderCopy(window.renderer, window.texture, nullptr, &target);
  SDL_RenderPresent(window.renderer);
}

bool changed_since_shown(const Window& window) {
  // An empty shown_revision differs from any revision, so resetting it forces an upload.
  return window.shown_revision != *window.source.revision;
}

}  // namespace

bool names_video_driver(std::string_view named, std::string_view driver) {
  const auto lower = [](std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
  };
  // A substring is looked for because SDL_VIDEODRIVER may hold a list: "x11,wayland" names both
  // drivers.
  return lower(named).find(lower(driver)) != std::string::npos;
}

bool window_is_open(const Window& window) {
  return window.window != nullptr;
}

bool open_window(Window& window, const DisplaySource& source, std::string& reason) {
  // A window already open keeps its present source; the one passed in is not taken over.
  if (window_is_open(window)) return true;
  if (source.attributes == nullptr || source.revision == nullptr) {
    reason = "cannot open a window: there is no picture to show";
    return false;
  }
  // Signals are the program's own business, and the picture must stay sharp.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  int started = 0;
  {
    // The scope ends right after the start of SDL, so stderr is quiet for that call alone.
    const QuietStderr quiet;
    started = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (started != 0) {
    reason = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL can start successfully on a driver that shows nothing, so success above does not yet mean
  // there is a display.
  if (driver == nullptr || (shows_nothing(driver) && !driver_named_by_user(driver))) {
    return fail(
        window, reason,
        "cannot open a window: " + no_display_reason(driver != nullptr ? driver : "unknown"));
  }
  // This needs the video driver to be running, since it chooses what to watch by the driver's
  // name.
  watch_display_connection();

  SDL_Rect desktop{0, 0, 0, 0};
  // The usable bounds leave out taskbars and the like; if they cannot be had, the whole display
  // counts.
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) SDL_GetDisplayBounds(0, &desktop);
  const int scale = initial_window_scale(desktop.w, desktop.h);
  window.window =
      SDL_CreateWindow("quombel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       kPictureWidth * scale, kPictureHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window.window == nullptr) {
    return fail(window, reason, std::string("cannot open a window: ") + SDL_GetError());
  }
  SDL_SetWindowMinimumSize(window.window, kPictureWidth, kPictureHeight);
  window.renderer = SDL_CreateRenderer(window.window, -1, 0);
  if (window.renderer == nullptr) {
    return fail(window, reason, std::string("cannot draw in the window: ") + SDL_GetError());
  }
  window.texture = SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, kPictureWidth, kPictureHeight);
  if (window.texture == nullptr) {
    return fail(window, reason, std::string("cannot draw in the window: ") + SDL_GetError());
  }
  SDL_SetTextureScaleMode(window.texture, SDL_ScaleModeNearest);

  // The pointers in the source are read again at each refresh, so the attributes and the revision
  // must outlive the open window.
  window.source = source;
  for (std::size_t i = 0; i < window.colours.size(); ++i) {
    const Rgb& c = source.palette[i];
    // Packed to match ARGB8888 with full alpha: red AA, green 55, blue 00 becomes 0xFFAA5500. It
    // must be done before the first refresh, which reads these colours.
    window.colours[i] = 0xFF000000u | (Uint32{c.red} << 16) | (Uint32{c.green} << 8) | c.blue;
  }
  // A reopened window has a new, empty texture, so nothing may count as shown from the time
  // before.
  window.shown_revision.reset();
  window.stale = true;
  window.keys = SdlKeyReader{};
  window.close_requested = false;
  SDL_StartTextInput();
  // The first picture does not wait for the frame period.
  refresh_window(window, std::chrono::steady_clock::now(), Refresh::at_once);
  return true;
}

void close_window(Window& window) {
  if (!window_is_open(window)) return;
  SDL_StopTextInput();
  destroy(window);
  // Gives back the one SDL_InitSubSystem made by open_window; the check above keeps a second close
  // from quitting it twice.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Does nothing when the picture is neither changed nor stale. With Refresh::when_due it also holds
// back until kFramePeriod has passed since the last drawing; the flags stay set, so a later call
// catches up.
void refresh_window(Window& window, MonotonicTime now, Refresh refresh) {
  if (!window_is_open(window)) return;
  const std::uint32_t revision = *window.source.revision;
  const bool changed = changed_since_shown(window);
  if (!changed && !window.stale) return;
  if (refresh == Refresh::when_due && now - window.last_shown < kFramePeriod) return;
  // A stale but unchanged picture is drawn again from the texture without another upload.
  if (changed) upload_picture(window);
  draw(window);
  window.shown_revision = revision;
  window.stale = false;
  window.last_shown = now;
}

// The time given may already be past, which means a refresh is due now; nothing means there is no
// drawing to wait for.
std::optional<MonotonicTime> window_refresh_due(const Window& window) {
  if (!window_is_open(window) || (!changed_since_shown(window) && !window.stale)) {
    return std::nullopt;
  }
  return window.last_shown + kFramePeriod;
}

void handle_window_event(Window& window, const SDL_Event& event, std::deque<KeyPress>& queue) {
  switch (event.type) {
    case SDL_QUIT:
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
          // The window needs drawing again, but the texture still holds the picture.
          window.stale = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      window.shown_revision.reset();  // the texture's content may be lost
      window.stale = true;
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

// To be called once a batch of events has been handled, so that the key reader can settle what it
// still holds.
void finish_window_events(Window& window, std::deque<KeyPress>& queue) {
  settle_sdl_key_events(window.keys, queue);
}

}  // namespace quombel
