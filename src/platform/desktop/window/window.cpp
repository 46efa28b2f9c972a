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
#include "platform/desktop/window/window_draw.h"
#include "platform/desktop/window/x11_windows.h"
#include "platform/frame/frame_palette.h"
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

void destroy(SdlWindow& window) {
  if (window.texture != nullptr) SDL_DestroyTexture(window.texture);
  if (window.renderer != nullptr) SDL_DestroyRenderer(window.renderer);
  if (window.window != nullptr) SDL_DestroyWindow(window.window);
  window.texture = nullptr;
  window.renderer = nullptr;
  window.window = nullptr;
}

bool fail(SdlWindow& window, std::string& reason, std::string text) {
  reason = std::move(text);
  destroy(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return false;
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
bool make_renderer(SdlWindow& window, Uint32 flags) {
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

void drop_renderer(SdlWindow& window) {
  SDL_DestroyTexture(window.texture);
  SDL_DestroyRenderer(window.renderer);
  window.texture = nullptr;
  window.renderer = nullptr;
}

// A renderer where one is worth its cost (see display_path.h); none on the
// surface path.
void choose_renderer(SdlWindow& window) {
  const bool named = std::getenv("SDL_RENDER_DRIVER") != nullptr;
  if (!renderer_worth_trying(named, has_gpu_device()) || !make_renderer(window, 0)) return;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(window.renderer, &info);
  const std::string_view driver = info.name != nullptr ? info.name : "";
  const std::string gl = driver.starts_with("opengl") ? gl_renderer_name() : std::string{};
  if (!keep_renderer(named, driver, gl)) drop_renderer(window);
}

// Whether what the window shows was lost or is yet to be drawn whole.
bool window_stale(const SdlWindow& window) {
  return window.drawn_into == nullptr;
}

// The pixel layout of a surface SDL made, by its channels' places.
ChannelShifts shifts_of(const SDL_PixelFormat& format) {
  return ChannelShifts{format.Rshift, format.Gshift, format.Bshift, format.Amask};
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

bool window_is_open(const SdlWindow& window) {
  return window.window != nullptr;
}

bool open_window(SdlWindow& window, const DisplaySource& source, std::string& reason,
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
  if (is_screen_saver(placement) && std::string_view(driver) != "x11") {
    return fail(window, reason, saver_needs_x_reason(placement.host, driver));
  }
  watch_display_connection();
  finish_on_lost_display(window.recording);

  window.window = create_placed_window(placement, reason);
  if (window.window == nullptr) return fail(window, reason, reason);
  window.adopted = is_screen_saver(placement);
  choose_renderer(window);
  // SDL's Wayland driver gives a window no surface (the program's own
  // Wayland window is the way there, see desktop/window_system.h): any
  // renderer SDL can make.
  const bool wayland = window.renderer == nullptr && on_sdl_wayland(window.window);
  if (wayland && !make_renderer(window, 0)) {
    return fail(window, reason, std::string("cannot draw in the window: ") + SDL_GetError());
  }
  // A surface of another depth is left to SDL's software renderer.
  if (!wayland && window.renderer == nullptr && window_surface(window) == nullptr &&
      !make_renderer(window, SDL_RENDERER_SOFTWARE)) {
    return fail(window, reason, std::string("cannot draw in the window: ") + SDL_GetError());
  }
  window.colours = window.renderer != nullptr
                       ? pack_palette(source.palette, kArgbShifts)
                       : pack_palette(source.palette, shifts_of(*window_surface(window)->format));
  window.source = source;
  window.shown.assign(static_cast<std::size_t>(kPictureWidth) * kPictureHeight, 0);
  window.shown_rows = SeenRows{};
  window.pace.shown_revision.reset();
  window.drawn_into = nullptr;
  window.keys = KeyTextReader{};
  window.close_requested = false;
  if (!window.adopted) SDL_StartTextInput();
  refresh_window(window, std::chrono::steady_clock::now(), Refresh::at_once);
  return true;
}

void close_window(SdlWindow& window) {
  if (!window_is_open(window)) return;
  if (!window.adopted) SDL_StopTextInput();
  destroy(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void refresh_window(SdlWindow& window, MonotonicTime now, Refresh refresh) {
  if (!window_is_open(window)) return;
  const std::uint32_t revision = *window.source.revision;
  if (!frame_due(window.pace, revision, window_stale(window), now, refresh)) return;
  window.bands_taken = 0;
  // Rows taken as shown but not drawn are drawn with all the others next time.
  window.drawn_into =
      window.renderer != nullptr ? draw_with_renderer(window) : draw_on_surface(window);
  record_shown_frame(window.recording, window.source, window.bands.data(), window.bands_taken, now);
  note_frame_shown(window.pace, revision, now);
}

std::optional<MonotonicTime> window_refresh_due(const SdlWindow& window) {
  if (!window_is_open(window)) return std::nullopt;
  return next_frame_due(window.pace, *window.source.revision, window_stale(window));
}

void handle_window_event(SdlWindow& window, const SDL_Event& event, std::deque<KeyPress>& queue) {
  if (take_full_screen_toggle(window.window, window.adopted, event)) return;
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
      window.pace.shown_revision.reset();  // the texture's content may be lost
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

void finish_window_events(SdlWindow& window, std::deque<KeyPress>& queue) {
  settle_sdl_key_events(window.keys, queue);
  // A screen saver's window that its owner took away ends the run, as a close does.
  if (window.adopted && x11_adopted_window_gone()) {
    window.close_requested = true;
  }
}

}  // namespace quombel
