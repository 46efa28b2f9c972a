#pragma once
// The seat's keyboard through xkbcommon: each key down named as a PC key
// (xkb_keys.h) with the modifiers and locks that xkbcommon keeps, its text
// (dead keys and compose sequences too) read as every keyboard's is
// (platform/keys), held keys repeated at the compositor's rate. Alt+Enter is
// the window's own. The pointer is hidden over the picture.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/keys/key_text_reader.h"
#include "platform/platform.h"

struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_surface;
struct xkb_compose_state;
struct xkb_compose_table;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace quombel {

struct WaylandKeyboard {
  wl_keyboard* keyboard = nullptr;  // while the seat has one
  wl_pointer* pointer = nullptr;
  // The keymap the compositor sent and the state of its modifiers and locks.
  xkb_context* context = nullptr;
  xkb_keymap* keymap = nullptr;
  xkb_state* state = nullptr;
  // The locale's compose sequences, dead keys among them; none where it has none.
  xkb_compose_table* compose_table = nullptr;
  xkb_compose_state* compose = nullptr;
  bool left_alt_down = false;
  bool right_alt_down = false;  // right Alt alone may be AltGr
  KeyTextReader reader;
  std::deque<KeyPress> presses;      // read since they were last taken
  bool full_screen_toggled = false;  // Alt+Enter was pressed since last looked at
  // The key held down, which repeats after the delay at the rate (none: no repeat).
  std::uint32_t held = 0;
  bool holding = false;
  std::chrono::milliseconds repeat_delay{600};
  std::chrono::nanoseconds repeat_period{std::chrono::milliseconds(40)};
  MonotonicTime next_repeat{};
};

// Listens to the seat for its keyboard and pointer as they come and go.
void watch_seat(WaylandKeyboard& keyboard, wl_seat* seat);

// Marks a surface as the program's, over which the pointer is hidden; over
// others, a frame's drawn by libdecor, it is theirs to show.
void own_surface(wl_surface* surface);
void release_keyboard(WaylandKeyboard& keyboard);

// The presses of a held key that are due by now, each as its key down.
void repeat_held_key(WaylandKeyboard& keyboard, MonotonicTime now);
std::optional<MonotonicTime> keyboard_repeat_due(const WaylandKeyboard& keyboard);

}  // namespace quombel
