/*
 * Turns a Wayland seat's events into key presses in one queue, and hides the pointer over the
 * program's surfaces. After watch_seat, on_capabilities takes up or releases the devices,
 * on_keymap builds the xkbcommon state and on_modifiers keeps it current. on_key hands a press to
 * key_down, which gives the reader the key and then its text; repeat_held_key later sends a held
 * key the same way. The listeners keep the WaylandKeyboard's address, so it must not move while
 * they are in use.
 */
#include "platform/wayland/wayland_keyboard.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <string>

#include "platform/wayland/xkb_keys.h"

namespace quombel {

namespace {

// A key held this long behind its repeats starts them again from now.
constexpr int kMostRepeatsAtOnce = 4;

WaylandKeyboard& keyboard_of(void* data) {
  return *static_cast<WaylandKeyboard*>(data);
}

bool active(const WaylandKeyboard& keyboard, const char* modifier) {
  // xkbcommon answers -1 for a modifier the keymap lacks, which counts here as not held.
  return xkb_state_mod_name_is_active(keyboard.state, modifier, XKB_STATE_MODS_EFFECTIVE) > 0;
}

const char* compose_locale() {
  // The order in which the C library looks for a locale's character type; a variable set to
  // nothing is passed over like an unset one.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

// Lets go of what xkbcommon made, if anything, and forgets it.
template <typename Made>
void let_go(Made*& made, void (*unref)(Made*)) {
  if (made != nullptr) unref(made);
  made = nullptr;
}

// The context stays, since on_keymap builds the next keymap from it. Repeating stops because the
// held key belonged to the old keymap.
void drop_keymap(WaylandKeyboard& keyboard) {
  let_go(keyboard.compose, xkb_compose_state_unref);
  let_go(keyboard.compose_table, xkb_compose_table_unref);
  let_go(keyboard.state, xkb_state_unref);
  let_go(keyboard.keymap, xkb_keymap_unref);
  keyboard.holding = false;
}

// The text a key down types: a compose sequence's when it ends one, none
// while one goes on; control characters are not text (the key down gives
// them). A repeat types the key's own text again.
std::string key_text(WaylandKeyboard& keyboard, xkb_keycode_t code, bool fresh) {
  char text[64] = {};
  // Modifier keys are ignored by the feed, so Shift pressed between a dead key and its letter does
  // not break the sequence. A repeat is not fed, or holding a key would move the sequence on.
  if (keyboard.compose != nullptr && fresh &&
      xkb_compose_state_feed(keyboard.compose, xkb_state_key_get_one_sym(keyboard.state, code)) ==
          XKB_COMPOSE_FEED_ACCEPTED) {
    switch (xkb_compose_state_get_status(keyboard.compose)) {
      case XKB_COMPOSE_COMPOSING:
        return {};
      case XKB_COMPOSE_COMPOSED:
        xkb_compose_state_get_utf8(keyboard.compose, text, sizeof text);
        xkb_compose_state_reset(keyboard.compose);
        return text;
      case XKB_COMPOSE_CANCELLED:
        xkb_compose_state_reset(keyboard.compose);
        return {};
      case XKB_COMPOSE_NOTHING:
        break;
    }
  }
  xkb_state_key_get_utf8(keyboard.state, code, text, sizeof text);
  // Unsigned, because a UTF-8 lead byte such as 0xC3 would be negative in a signed char and be
  // dropped as a control character. Empty text starts with 0 and is dropped too.
  const auto first = static_cast<unsigned char>(text[0]);
  return first < 0x20 || first == 0x7f ? std::string{} : std::string(text);
}

void key_down(WaylandKeyboard& keyboard, std::uint32_t evdev, bool fresh) {
  // XKB keycodes are the kernel's plus 8: Enter is 28 there and 36 here.
  const xkb_keycode_t code = evdev + 8;
  xkb_layout_index_t layout = xkb_state_key_get_layout(keyboard.state, code);
  if (layout == XKB_LAYOUT_INVALID) layout = 0;
  const xkb_keysym_t* syms = nullptr;
  // Level 0 is the symbol without Shift, so the key keeps its name under modifiers: on a US layout
  // Shift+2 is still the key 2, and its "@" comes from key_text.
  const int count = xkb_keymap_key_get_syms_by_level(keyboard.keymap, code, layout, 0, &syms);
  const xkb_keysym_t first = count > 0 ? syms[0] : XKB_KEY_NoSymbol;
  const bool alt = active(keyboard, XKB_MOD_NAME_ALT);
  // Alt+Enter, with either Alt and either Enter, is the window's, not a key.
  if (alt && (first == XKB_KEY_Return || first == XKB_KEY_KP_Enter)) {
    // Only a fresh press counts, or holding the keys would switch back and forth.
    if (fresh) keyboard.full_screen_toggled = true;
    return;
  }
  const PcModifiers held{active(keyboard, XKB_MOD_NAME_SHIFT), active(keyboard, XKB_MOD_NAME_CTRL),
                         alt};
  // Alt held by a modifier state alone (no Alt key seen down) counts as the left.
  const bool left_alt = alt && (keyboard.left_alt_down || !keyboard.right_alt_down);
  const KeyDownOutcome outcome = pc_key_down(pc_key_of(first, us_character_at(evdev)), held,
                                             left_alt, active(keyboard, XKB_MOD_NAME_NUM));
  read_key_down(keyboard.reader, outcome, xkb_keysym_to_utf32(first), keyboard.presses);
  const std::string text = key_text(keyboard, code, fresh);
  if (!text.empty()) read_key_text(keyboard.reader, text, keyboard.presses);
}

void on_keymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
  WaylandKeyboard& keyboard = keyboard_of(data);
  // Dropped before anything can fail: with no new keymap the state stays null, and on_key ignores
  // keys instead of reading them by the old one.
  drop_keymap(keyboard);
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
    close(fd);
    return;
  }
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  // The descriptor is the receiver's to close, on each path; the mapping outlives it.
  close(fd);
  if (text == MAP_FAILED) return;
  keyboard.keymap =
      xkb_keymap_new_from_string(keyboard.context, static_cast<const char*>(text),
                                 XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  if (keyboard.keymap == nullptr) return;
  keyboard.state = xkb_state_new(keyboard.keymap);
  keyboard.compose_table = xkb_compose_table_new_from_locale(keyboard.context, compose_locale(),
                                                             XKB_COMPOSE_COMPILE_NO_FLAGS);
  // Without a table for the locale compose stays null, and key_text gives each key's plain text.
  if (keyboard.compose_table != nullptr) {
    keyboard.compose = xkb_compose_state_new(keyboard.compose_table, XKB_COMPOSE_STATE_NO_FLAGS);
  }
}

// Keys already down when the focus arrives are not taken as presses.
void on_enter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}

void on_leave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
  WaylandKeyboard& keyboard = keyboard_of(data);
  // The releases of keys still down will go to another surface, so a held key would repeat without
  // end and an Alt would seem stuck.
  keyboard.holding = false;
  keyboard.left_alt_down = false;
  keyboard.right_alt_down = false;
}

void on_key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
            std::uint32_t state) {
  WaylandKeyboard& keyboard = keyboard_of(data);
  if (keyboard.state == nullptr) return;
  const bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
  // Followed by key code because the Alt modifier alone does not tell left from right; key_down
  // needs to know which it is.
  if (key == KEY_LEFTALT) keyboard.left_alt_down = down;
  if (key == KEY_RIGHTALT) keyboard.right_alt_down = down;
  if (!down) {
    // Only the repeating key's own release stops it: with A and then B down, letting A go leaves B
    // repeating.
    if (keyboard.holding && keyboard.held == key) keyboard.holding = false;
    settle_key_text(keyboard.reader, keyboard.presses);  // no text came for it
    return;
  }
  key_down(keyboard, key, true);
  // The latest repeating key takes over from the one before. A key that does not repeat, such as
  // Shift, leaves the held one going. Alt+Enter starts no repeat, as key_down has just set the
  // flag.
  if (keyboard.repeat_period.count() > 0 && !keyboard.full_screen_toggled &&
      xkb_keymap_key_repeats(keyboard.keymap, key + 8) != 0) {
    keyboard.held = key;
    keyboard.holding = true;
    keyboard.next_repeat = std::chrono::steady_clock::now() + keyboard.repeat_delay;
  }
}

void on_modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                  std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
  WaylandKeyboard& keyboard = keyboard_of(data);
  if (keyboard.state != nullptr) {
    // Modifiers come from the compositor's masks alone; key events do not update the state here.
    xkb_state_update_mask(keyboard.state, depressed, latched, locked, 0, 0, group);
  }
}

void on_repeat_info(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
  WaylandKeyboard& keyboard = keyboard_of(data);
  // The rate is in presses a second: 25 gives 40 ms. A rate of 0 gives a period of 0, which on_key
  // takes as no repeat, and a key already held stops.
  keyboard.repeat_period =
      rate > 0 ? std::chrono::nanoseconds(1'000'000'000 / rate) : std::chrono::nanoseconds(0);
  keyboard.repeat_delay = std::chrono::milliseconds(delay);
  if (rate <= 0) keyboard.holding = false;
}

constexpr wl_keyboard_listener kKeyboardListener = {on_keymap, on_enter,     on_leave,
                                                    on_key,    on_modifiers, on_repeat_info};

// The tag of the program's own surfaces: its address is what tells them.
constexpr const char* kOwnSurfaceTag = "quombel";

// The pointer has no picture over the program's surfaces.
void on_pointer_enter(void*, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface,
                      wl_fixed_t, wl_fixed_t) {
  // The surface is null when the program destroyed it before the event was read. The tag is
  // compared by address, so another library's tag with the same text would not match.
  if (surface == nullptr ||
      wl_proxy_get_tag(reinterpret_cast<wl_proxy*>(surface)) != &kOwnSurfaceTag) {
    return;
  }
  // A null surface hides the pointer; the serial has to be the one of this enter event.
  wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
}
// These do nothing but must exist: libwayland aborts the program when an event comes for a null
// entry.
void on_pointer_leave(void*, wl_pointer*, std::uint32_t, wl_surface*) {}
void on_pointer_motion(void*, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
void on_pointer_button(void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t,
                       std::uint32_t) {}
void on_pointer_axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}

// The seat is bound at version 4: the pointer's later events never come.
constexpr wl_pointer_listener kPointerListener = {.enter = on_pointer_enter,
                                                  .leave = on_pointer_leave,
                                                  .motion = on_pointer_motion,
                                                  .button = on_pointer_button,
                                                  .axis = on_pointer_axis,
                                                  .frame = nullptr,
                                                  .axis_source = nullptr,
                                                  .axis_stop = nullptr,
                                                  .axis_discrete = nullptr,
                                                  .axis_value120 = nullptr};

// Sent again whenever the seat changes, so each device is compared with what is already held, and
// taken up or released just once.
void on_capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
  WaylandKeyboard& keyboard = keyboard_of(data);
  const bool has_keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (has_keyboard && keyboard.keyboard == nullptr) {
    keyboard.keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(keyboard.keyboard, &kKeyboardListener, &keyboard);
  } else if (!has_keyboard && keyboard.keyboard != nullptr) {
    wl_keyboard_release(keyboard.keyboard);
    keyboard.keyboard = nullptr;
    keyboard.holding = false;
  }
  const bool has_pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (has_pointer && keyboard.pointer == nullptr) {
    keyboard.pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(keyboard.pointer, &kPointerListener, &keyboard);
  } else if (!has_pointer && keyboard.pointer != nullptr) {
    wl_pointer_release(keyboard.pointer);
    keyboard.pointer = nullptr;
  }
}

void on_seat_name(void*, wl_seat*, const char*) {}

constexpr wl_seat_listener kSeatListener = {on_capabilities, on_seat_name};

}  // namespace

void watch_seat(WaylandKeyboard& keyboard, wl_seat* seat) {
  // Made before any event can arrive, since on_keymap needs it; a second call keeps the first
  // context.
  if (keyboard.context == nullptr) keyboard.context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  wl_seat_add_listener(seat, &kSeatListener, &keyboard);
}

void own_surface(wl_surface* surface) {
  wl_proxy_set_tag(reinterpret_cast<wl_proxy*>(surface), &kOwnSurfaceTag);
}

void release_keyboard(WaylandKeyboard& keyboard) {
  drop_keymap(keyboard);
  if (keyboard.keyboard != nullptr) wl_keyboard_release(keyboard.keyboard);
  if (keyboard.pointer != nullptr) wl_pointer_release(keyboard.pointer);
  let_go(keyboard.context, xkb_context_unref);
  // Presses not yet taken from the queue are lost with the rest.
  keyboard = WaylandKeyboard{};
}

void repeat_held_key(WaylandKeyboard& keyboard, MonotonicTime now) {
  // The due time moves on by whole periods, so a late call catches up: with a period of 40 ms, a
  // repeat due at 600 and now at 690, presses are made for 600, 640 and 680, and the next is due
  // at 720.
  for (int i = 0; keyboard.holding && keyboard.state != nullptr && now >= keyboard.next_repeat;
       ++i) {
    if (i == kMostRepeatsAtOnce) {
      // At 800 in that example, four presses are made and the rest dropped, with the next due at
      // 840.
      keyboard.next_repeat = now + keyboard.repeat_period;
      break;
    }
    key_down(keyboard, keyboard.held, false);
    // A repeat has no release of its own to settle it, so this is done before the next one is
    // read.
    settle_key_text(keyboard.reader, keyboard.presses);
    keyboard.next_repeat += keyboard.repeat_period;
  }
}

// The time by which repeat_held_key should next be called, possibly already past; nothing when no
// key is repeating.
std::optional<MonotonicTime> keyboard_repeat_due(const WaylandKeyboard& keyboard) {
  if (!keyboard.holding) return std::nullopt;
  return keyboard.next_repeat;
}

}  // namespace quombel
