#include "platform/desktop/window/window_placement.h"

#include <algorithm>

#include "platform/desktop/window/x11_windows.h"
#include "platform/frame/window_scale.h"
#include "platform/platform.h"

namespace quombel {

namespace {

constexpr char kTitle[] = "quombel";

// An own window's size: the picture at a whole magnification that suits the
// first display's usable area.
SDL_Rect own_window_size() {
  SDL_Rect desktop{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) SDL_GetDisplayBounds(0, &desktop);
  const int scale = initial_window_scale(desktop.w, desktop.h);
  return SDL_Rect{0, 0, kPictureWidth * scale, kPictureHeight * scale};
}

// Puts the window over the whole screen, or back at its own size in the
// middle of it, where no window manager is there to act on SDL's request:
// the window would keep its size while SDL draws for the other one, and
// show only a part of the picture.
void place_without_window_manager(SDL_Window* window, bool full_screen) {
  if (!x11_without_window_manager(window)) return;
  SDL_Rect screen{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &screen) != 0) return;
  SDL_Rect place = screen;
  if (!full_screen) {
    place = own_window_size();
    place.x = screen.x + (screen.w - place.w) / 2;
    place.y = screen.y + (screen.h - place.h) / 2;
  }
  x11_place_window(window, place);
}

SDL_Window* create_own_window(bool full_screen, std::string& reason) {
  const SDL_Rect size = own_window_size();
  const Uint32 flags = SDL_WINDOW_RESIZABLE | (full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // The window's own size is kept for when the whole screen is left.
  SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        size.w, size.h, flags);
  if (window == nullptr) {
    reason = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kPictureWidth, kPictureHeight);
  if (full_screen) {
    place_without_window_manager(window, true);
    SDL_ShowCursor(SDL_DISABLE);
  }
  return window;
}

SDL_Window* adopt_window(std::uintptr_t id, std::string& reason) {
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
    case WindowKind::saver:  // X draws into a saver's window and a preview alike
    case WindowKind::preview:
      return adopt_window(placement.host, reason);
  }
  return nullptr;
}

bool is_full_screen_toggle(SDL_Keycode key, Uint16 modifiers) {
  // AltGr is the right Alt on many layouts, and Alt+Enter is Alt+Enter on all of them.
  return is_enter(key) && (modifiers & KMOD_ALT) != 0;
}

bool take_full_screen_toggle(SDL_Window* window, bool adopted, const SDL_Event& event) {
  if (adopted) return false;
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
  if (!is_full_screen_toggle(event.key.keysym.sym, event.key.keysym.mod)) return false;
  if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                      SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    place_without_window_manager(window, !full);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  }
  return true;
}

}  // namespace quombel
