/*
 * Checks that a key pressed in a web page gives the same key presses as that key in an SDL window.
 * Each table row describes one key both ways: the page's side goes through read_dom_key, the
 * window's through the SDL event reader, and the two queues must be equal. The window's reader
 * thus serves as the reference, so a change to either side that alters a key in the table fails
 * here. Two more tests cover AltGr and the byte record in which the page passes on a key.
 */
#include "platform/web/dom_keys.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <deque>
#include <vector>

#include "platform/desktop/window/sdl_keys.h"
#include "support/key_press_print.h"

namespace quombel {
namespace {

// One key as the page sees it and as the window sees it: its key down, and
// the text SDL sends after it (none for "").
struct SameKey {
  DomKeyDown page;
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  Uint16 modifiers;
  const char* text;
};

// One reader and one queue serve both events, in the order SDL sends them. Settling comes last,
// once it is certain whether any text followed the key down.
std::deque<KeyPress> window_presses(const SameKey& key) {
  KeyTextReader reader;
  std::deque<KeyPress> queue;
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.keysym = SDL_Keysym{key.scancode, key.keycode, key.modifiers, 0};
  read_sdl_key_event(reader, down, queue);
  // A key that types nothing sends no text event at all, so an empty string must not become an
  // event with empty text.
  if (key.text[0] != '\0') {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // strncpy fills the space after a short text with zeros, so the copied string is always ended.
    std::strncpy(text.text.text, key.text, sizeof text.text.text - 1);
    read_sdl_key_event(reader, text, queue);
  }
  settle_sdl_key_events(reader, queue);
  return queue;
}

DomKeyDown dom(const char* code, const char* key, bool shift = false, bool ctrl = false,
               bool alt = false) {
  // The last flag is alt_graph, left false here; the AltGr test sets it afterwards.
  return DomKeyDown{code, key, shift, ctrl, alt, false};
}

TEST(DomKeys, EveryKeyGivesThePressesTheWindowGives) {
  // Keys held with Ctrl send no text, while Alt with a letter or digit still does; that text must
  // not add a second press to the one from the key down. In the layout rows the page gives UTF-8
  // and SDL the code point: the bytes D0 B0 are 0x430, and C3 B6 are 0xF6. KeyQ with "a" shows
  // that the character decides and not the place on the keyboard, with Ctrl as well as without.
  const std::vector<SameKey> keys = {
      {dom("KeyA", "a"), SDL_SCANCODE_A, SDLK_a, KMOD_NONE, "a"},
      {dom("KeyA", "A", true), SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, "A"},
      {dom("Digit7", "7"), SDL_SCANCODE_7, SDLK_7, KMOD_NONE, "7"},
      {dom("Digit2", "@", true), SDL_SCANCODE_2, SDLK_2, KMOD_LSHIFT, "@"},
      {dom("Space", " "), SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, " "},
      {dom("Period", "."), SDL_SCANCODE_PERIOD, SDLK_PERIOD, KMOD_NONE, "."},
      {dom("Minus", "-"), SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_NONE, "-"},
      {dom("Enter", "Enter"), SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, ""},
      {dom("NumpadEnter", "Enter"), SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, ""},
      {dom("Backspace", "Backspace"), SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, ""},
      {dom("Escape", "Escape"), SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, ""},
      {dom("Tab", "Tab", true), SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, ""},
      {dom("Home", "Home"), SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, ""},
      {dom("End", "End", false, true), SDL_SCANCODE_END, SDLK_END, KMOD_LCTRL, ""},
      {dom("ArrowLeft", "ArrowLeft", false, true), SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, ""},
      {dom("ArrowRight", "ArrowRight"), SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, ""},
      {dom("ArrowUp", "ArrowUp"), SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, ""},
      {dom("ArrowDown", "ArrowDown", false, false, true), SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_LALT,
       ""},
      {dom("Insert", "Insert"), SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, ""},
      {dom("Delete", "Delete"), SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, ""},
      {dom("PageUp", "PageUp", false, true), SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_LCTRL, ""},
      {dom("F1", "F1"), SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, ""},
      {dom("F10", "F10", true), SDL_SCANCODE_F10, SDLK_F10, KMOD_LSHIFT, ""},
      {dom("F12", "F12", false, false, true), SDL_SCANCODE_F12, SDLK_F12, KMOD_LALT, ""},
      // The keypad with NumLock on types its digits; with it off (the page
      // sees the key's cursor name) it is the cursor keys; Shift turns it round.
      {dom("Numpad7", "7"), SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, "7"},
      {dom("NumpadDecimal", "."), SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, "."},
      {dom("Numpad7", "Home"), SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, ""},
      {dom("Numpad0", "Insert"), SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NONE, ""},
      {dom("Numpad5", "Clear"), SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NONE, ""},
      {dom("Numpad3", "3", true), SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_LSHIFT, ""},
      {dom("Numpad3", "PageDown", true), SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_LSHIFT | KMOD_NUM, ""},
      {dom("NumpadAdd", "+"), SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NUM, "+"},
      {dom("NumpadDivide", "/", false, true), SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, KMOD_LCTRL,
       ""},
      {dom("KeyC", "c", false, true), SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, ""},
      {dom("KeyZ", "Z", true, true), SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, ""},
      {dom("Digit2", "2", false, true), SDL_SCANCODE_2, SDLK_2, KMOD_LCTRL, ""},
      {dom("BracketLeft", "[", false, true), SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_LCTRL,
       ""},
      {dom("KeyX", "x", false, false, true), SDL_SCANCODE_X, SDLK_x, KMOD_LALT, "x"},
      {dom("Digit5", "5", false, false, true), SDL_SCANCODE_5, SDLK_5, KMOD_LALT, "5"},
      {dom("Pause", "Cancel", false, true), SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, ""},
      {dom("PrintScreen", "PrintScreen", false, true), SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN,
       KMOD_LCTRL, ""},
      {dom("ShiftLeft", "Shift", true), SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, ""},
      {dom("AltRight", "AltGraph"), SDL_SCANCODE_RALT, SDLK_MODE, KMOD_MODE, ""},
      // A layout's own characters: the key names the character, not the place.
      {dom("KeyQ", "a"), SDL_SCANCODE_Q, SDLK_a, KMOD_NONE, "a"},
      {dom("KeyQ", "a", false, true), SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, ""},
      {dom("KeyF", "\xD0\xB0", false, true), SDL_SCANCODE_F, 0x430, KMOD_LCTRL, ""},
      {dom("Semicolon", "\xC3\xB6"), SDL_SCANCODE_SEMICOLON, 0xF6, KMOD_NONE, "\xC3\xB6"},
  };
  for (const SameKey& key : keys) {
    // A new queue for each key, so no press carries over into the next comparison.
    std::deque<KeyPress> page;
    read_dom_key(key.page, page);
    const std::deque<KeyPress> window = window_presses(key);
    EXPECT_EQ(page, window) << key.page.code << " " << key.page.key << " shift " << key.page.shift
                            << " ctrl " << key.page.ctrl << " alt " << key.page.alt;
    // Equality alone would also accept the same doubled press on both sides. At most one is
    // allowed, and none is possible, so this does not require that a key gives a press.
    EXPECT_LE(page.size(), 1u) << key.page.code;
  }
}

TEST(DomKeys, AltGrTypesTheLayoutsCharacterNotAnAltKey) {
  // Ctrl and Alt are both set as well, since a browser may report AltGr as the two held together.
  // With alt_graph set they must not turn the key into a shortcut: the result is the plain
  // character '@'.
  DomKeyDown event = dom("KeyQ", "@", false, true, true);
  event.alt_graph = true;
  std::deque<KeyPress> presses;
  read_dom_key(event, presses);
  EXPECT_EQ(presses, (std::deque<KeyPress>{KeyPress{'@', 0}}));
}

TEST(DomKeys, TheRecordThePageWrites) {
  // The record is one byte of flags, the code, a newline and the key. 0x05 sets two bits, and
  // shift and alt are the two flags expected from it, with ctrl and alt_graph left off.
  const std::string record = std::string(1, '\x05') + "KeyA\nA";
  const std::optional<DomKeyDown> event = parse_dom_key_record(record);
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(event->code, "KeyA");
  EXPECT_EQ(event->key, "A");
  EXPECT_TRUE(event->shift);
  EXPECT_FALSE(event->ctrl);
  EXPECT_TRUE(event->alt);
  EXPECT_FALSE(event->alt_graph);
  // A key of "\n" itself stays whole: only the first newline separates.
  EXPECT_EQ(parse_dom_key_record(std::string(1, '\0') + "Enter\n\n")->key, "\n");
  // Three ways to be malformed: no flag byte at all, no newline between code and key, and a flag
  // byte of 0x20 in front of an otherwise good record. The flag byte is built as a string of
  // length 1 because a zero byte inside a literal would end the text there.
  for (const std::string& bad :
       {std::string(), std::string(1, '\0') + "KeyA", std::string(1, '\x20') + "KeyA\na"}) {
    EXPECT_FALSE(parse_dom_key_record(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace quombel
