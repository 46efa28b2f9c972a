#include "platform/desktop/window/window_placement.h"

#include "platform/desktop/window/x11_windows.h"
#include "platform/frame/window_scale.h"
#include "platform/platform.h"

namespace quombel {

namespace {

constexpr char kTitle[] = "quombel";

SDL_Window* create_own_window(bool full_screen, std::string& reason) {
  SDL_Rect desktop{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) SDL_GetDisplayBounds(0, &desktop);
  const int scale = initial_window_scale(desktop.w, desktop.h);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | (full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // The window's own size is kept for when the whole screen is left.
  SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kPictureWidth * scale, kPictureHeight * scale, flags);
  if (window == nullptr) {
    reason = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kPictureWidth, kPictureHeight);
  if (full_screen) SDL_ShowCursor(SDL_DISABLE);
  return window;
}

SDL_Window* adopt_window(unsigned long id, std::string& reason) {
  if (id == 0) {
    const std::optional<unsigned long> root = x11_root_window(reason);
    if (!root) return nullptr;
    id = *root;
  } else if (!x11_window_exists(id, reason)) {
    return nullptr;
  }
  SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(id));
  if (window == nullptr) {
    reason = std::string("cannot draw into the window: ") + SDL_GetError();
    return nullptr;
  }
  x11_watch_adopted_window(window, id);
  return window;
}

bool is_enter(SDL_Keycode key) {
  return key == SDLK_RETURN || key == SDLK_KP_ENTER;
}

}  // namespace

SDL_Window* create_placed_window(const WindowPlacement& placement, std::string& reason) {
  switch (placement.kind) {
    case WindowKind::own:
      return create_own_window(false, reason);
    case WindowKind::full_screen:
      return create_own_window(true, reason);
    case WindowKind::foreign:
      return adopt_window(placement.foreign_id, reason);
  }
  return nullptr;
}

bool is_full_screen_toggle(SDL_Keycode key, Uint16 modifiers) {
  // AltGr is the right Alt on many layouts, and Alt+Enter is Alt+Enter on all of them.
  return is_enter(key) && (modifiers & KMOD_ALT) != 0;
}

bool take_full_screen_toggle(SDL_Window* window, WindowKind kind, const SDL_Event& event) {
  if (kind == WindowKind::foreign) return false;
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
  if (!is_full_screen_toggle(event.key.keysym.sym, event.key.keysym.mod)) return false;
  if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                      SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  }
  return true;
}

}  // namespace quombel
