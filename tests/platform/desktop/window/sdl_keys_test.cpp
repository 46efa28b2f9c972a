/*
 * Tests how SDL key events become key presses, in two layers. The first tests give single keys to
 * translate_sdl_key and check both halves of its answer: the press the key makes at once, and what
 * is to happen to the text event that may follow. The later tests feed whole event sequences
 * through read_sdl_key_event, where a KeyTextReader carries that text rule from one event to the
 * next and presses collect in a queue. A right Alt press may stay held in the reader, so those
 * cases end with settle_sdl_key_events.
 */
#include "platform/desktop/window/sdl_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/key_press_print.h"

namespace quombel {
namespace {

// Short names for the tables below. The fourth rule, decides, is written in full in the one row
// that expects it.
constexpr FollowingText keep = FollowingText::keep;
constexpr FollowingText drop = FollowingText::drop;
constexpr FollowingText unchanged = FollowingText::unchanged;

// An extended press: the character half is 0 and the code goes in the second half. ext(30), for
// example, is what Alt+A gives.
constexpr KeyPress ext(int scan) {
  return KeyPress{0, static_cast<std::uint8_t>(scan)};
}
// A character press, with the second half 0. The cast lets codes above 127 through, such as
// chr(0x82) for é.
constexpr KeyPress chr(int code) {
  return KeyPress{static_cast<std::uint8_t>(code), 0};
}

// One key going down and the two answers expected for it. The name appears only in failure
// messages.
struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  Uint16 modifiers;
  // Empty when the key itself makes no press. That differs from ext(0), which has both halves 0
  // and is a real press: Ctrl+Break.
  std::optional<KeyPress> press;
  FollowingText text;
};

// Each row is translated on its own, with no reader and no state between rows, so their order does
// not matter. Press and text rule are checked separately, and a failure shows which of the two
// went wrong.
void expect_cases(const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) {
    const KeyDownOutcome outcome = translate_sdl_key(c.scancode, c.keycode, c.modifiers);
    EXPECT_EQ(outcome.press, c.press) << c.name;
    EXPECT_EQ(outcome.text, c.text) << c.name;
  }
}

// A printable key makes no press when it goes down; its text event brings the character later. If
// the key gave a press too, every letter would type twice. Shift and Caps Lock therefore change
// nothing here: they show in the text.
TEST(TranslateSdlKey, PrintableKeysTypeOnlyThroughTheirText) {
  expect_cases({
      {"a", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, std::nullopt, keep},
      {"Shift+a", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, std::nullopt, keep},
      {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, std::nullopt, keep},
      {"AltGr+q is the layout's business", SDL_SCANCODE_Q, SDLK_q, KMOD_MODE, std::nullopt, keep},
      {"a dead key", SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, KMOD_NONE, std::nullopt, keep},
      {"caps lock on", SDL_SCANCODE_B, SDLK_b, KMOD_CAPS, std::nullopt, keep},
      {"keypad plus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, std::nullopt, keep},
  });
}

// With Ctrl held the key gives its code itself and the text is dropped, even where there is no
// press, as for Ctrl+1. Letters count from 1, so Ctrl+C is 3 and Ctrl+Z is 26, with or without
// Shift. Enter, Esc, Backspace and Tab give their presses without Ctrl too, and then the rule
// stays keep.
TEST(TranslateSdlKey, ControlCharacters) {
  expect_cases({
      {"Ctrl+A", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, chr(1), drop},
      {"Ctrl+C", SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL, chr(3), drop},
      {"Ctrl+Z", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL, chr(26), drop},
      {"Ctrl+Shift+A", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL | KMOD_LSHIFT, chr(1), drop},
      {"Ctrl+2", SDL_SCANCODE_2, SDLK_2, KMOD_LCTRL, ext(3), drop},
      {"Ctrl+1 gives nothing, nor its text", SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, std::nullopt,
       drop},
      {"Ctrl+[", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_LCTRL, chr(27), drop},
      {"Ctrl+6", SDL_SCANCODE_6, SDLK_6, KMOD_LCTRL, chr(30), drop},
      {"Ctrl+Space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_LCTRL, chr(32), drop},
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, chr(13), keep},
      {"Shift+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LSHIFT, chr(13), keep},
      {"Ctrl+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL, chr(10), drop},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, chr(13), keep},
      {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, chr(27), keep},
      {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, chr(8), keep},
      {"Ctrl+Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL, chr(127), drop},
      {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, chr(9), keep},
      {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_RSHIFT, ext(15), keep},
      {"Ctrl+Pause is Ctrl+Break", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, ext(0), drop},
      {"Pause alone", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_NONE, std::nullopt, keep},
      {"Ctrl+PrtSc", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_LCTRL, ext(114), drop},
      {"PrtSc alone", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_NONE, std::nullopt, keep},
  });
}

// Alt+letter gives the number of the key's place on a PC keyboard, not of the alphabet: Q is 16, A
// is 30, Z is 44. The digit row runs from 120 for 1 to 129 for 0. Left Alt drops the text
// outright. Right Alt alone may be AltGr, so its text decides, unless the key has no Alt code:
// then only the text can type.
TEST(TranslateSdlKey, AltKeysAreExtendedAndEatTheirText) {
  expect_cases({
      {"Alt+Q", SDL_SCANCODE_Q, SDLK_q, KMOD_LALT, ext(16), drop},
      {"Alt+P", SDL_SCANCODE_P, SDLK_p, KMOD_LALT, ext(25), drop},
      {"Alt+A", SDL_SCANCODE_A, SDLK_a, KMOD_LALT, ext(30), drop},
      {"Alt+L", SDL_SCANCODE_L, SDLK_l, KMOD_LALT, ext(38), drop},
      {"Alt+Z", SDL_SCANCODE_Z, SDLK_z, KMOD_LALT, ext(44), drop},
      {"Alt+M", SDL_SCANCODE_M, SDLK_m, KMOD_LALT, ext(50), drop},
      {"right Alt waits for its text", SDL_SCANCODE_A, SDLK_a, KMOD_RALT, ext(30),
       FollowingText::decides},
      {"both Alts are plain Alt", SDL_SCANCODE_A, SDLK_a, KMOD_RALT | KMOD_LALT, ext(30), drop},
      {"right Alt with a key that has no Alt code", SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS,
       KMOD_RALT, std::nullopt, keep},
      {"Alt+Shift+A", SDL_SCANCODE_A, SDLK_a, KMOD_LALT | KMOD_LSHIFT, ext(30), drop},
      {"Alt wins over Ctrl", SDL_SCANCODE_A, SDLK_a, KMOD_LALT | KMOD_LCTRL, ext(30), drop},
      {"Alt+1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, ext(120), drop},
      {"Alt+9", SDL_SCANCODE_9, SDLK_9, KMOD_LALT, ext(128), drop},
      {"Alt+0", SDL_SCANCODE_0, SDLK_0, KMOD_LALT, ext(129), drop},
      {"Alt+-", SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LALT, ext(130), drop},
      {"Alt+=", SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LALT, ext(131), drop},
      {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, ext(28), drop},
      {"Alt+Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LALT, ext(14), drop},
      {"Alt+keypad plus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_LALT, ext(78), drop},
      {"Alt+keypad digit", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_LALT | KMOD_NUM, std::nullopt, drop},
  });
}

// The keycode comes first and the scancode is the fallback. On AZERTY the scancode says Q and the
// keycode says a, so Alt+A gives 30, the code of A, and not 16, that of Q. With a Cyrillic keycode
// such as 0x0444 the scancode is used instead.
TEST(TranslateSdlKey, LettersFollowTheLayout) {
  expect_cases({
      // AZERTY: A where a US keyboard has Q, M where it has the semicolon.
      {"AZERTY Ctrl+A", SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, chr(1), drop},
      {"AZERTY Alt+A", SDL_SCANCODE_Q, SDLK_a, KMOD_LALT, ext(30), drop},
      {"AZERTY Alt+M", SDL_SCANCODE_SEMICOLON, SDLK_m, KMOD_LALT, ext(50), drop},
      // A Cyrillic layout names no Latin letter: the key's place decides.
      {"Cyrillic Ctrl+A", SDL_SCANCODE_A, 0x0444, KMOD_LCTRL, chr(1), drop},
      {"Cyrillic Alt+F", SDL_SCANCODE_F, 0x0430, KMOD_LALT, ext(33), drop},
  });
}

// F1 to F10 lie in runs of ten: plain from 59, Shift from 84, Ctrl from 94, Alt from 104.
// Shift+F10 is thus 84 + 9 = 93. F11 and F12 do not continue those runs; they follow in pairs from
// 133 in the same order of modifiers.
TEST(TranslateSdlKey, FunctionKeysInAllFourForms) {
  expect_cases({
      {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, ext(59), keep},
      {"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, ext(68), keep},
      {"Shift+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, ext(84), keep},
      {"Shift+F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LSHIFT, ext(93), keep},
      {"Ctrl+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LCTRL, ext(94), drop},
      {"Ctrl+F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LCTRL, ext(103), drop},
      {"Alt+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT, ext(104), drop},
      {"Alt+F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LALT, ext(113), drop},
      {"F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, ext(133), keep},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, ext(134), keep},
      {"Shift+F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_LSHIFT, ext(135), keep},
      {"Shift+F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_LSHIFT, ext(136), keep},
      {"Ctrl+F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_LCTRL, ext(137), drop},
      {"Ctrl+F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_LCTRL, ext(138), drop},
      {"Alt+F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_LALT, ext(139), drop},
      {"Alt+F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_LALT, ext(140), drop},
  });
}

// On the keypad NumLock and Shift cancel out: exactly one of them means a digit, both or neither
// mean the cursor key. With NumLock alone the digit comes as text. With Shift alone the key gives
// the digit itself and drops the text, so a system that sends text as well does not type it twice.
// Ctrl goes before both: Ctrl+Shift+keypad 7 is Ctrl+Home, 119.
TEST(TranslateSdlKey, GreyAndKeypadCursorKeysGiveTheSameCodes) {
  expect_cases({
      {"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, ext(71), keep},
      {"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, ext(72), keep},
      {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, ext(73), keep},
      {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, ext(75), keep},
      {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, ext(77), keep},
      {"End", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, ext(79), keep},
      {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, ext(80), keep},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, ext(81), keep},
      {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, ext(82), keep},
      {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, ext(83), keep},
      {"Shift+Up is Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT, ext(72), keep},
      {"Ctrl+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, ext(115), drop},
      {"Ctrl+Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LCTRL, ext(116), drop},
      {"Ctrl+End", SDL_SCANCODE_END, SDLK_END, KMOD_LCTRL, ext(117), drop},
      {"Ctrl+PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_LCTRL, ext(118), drop},
      {"Ctrl+Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LCTRL, ext(119), drop},
      {"Ctrl+PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_LCTRL, ext(132), drop},
      {"Alt+Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_LALT, ext(152), drop},
      {"keypad 7, NumLock off", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, ext(71), keep},
      {"keypad 8", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, ext(72), keep},
      {"keypad 3", SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_NONE, ext(81), keep},
      {"keypad 0", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NONE, ext(82), keep},
      {"keypad point", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, ext(83), keep},
      {"keypad 5 has no cursor key", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NONE, std::nullopt, keep},
      {"keypad 7, NumLock on: its text", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, std::nullopt,
       keep},
      {"Shift turns NumLock round", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM | KMOD_LSHIFT, ext(71),
       keep},
      {"Shift with NumLock off types its digit", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_LSHIFT,
       chr('7'), drop},
      {"Shift+keypad 5, NumLock off", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_LSHIFT, chr('5'), drop},
      {"Shift+keypad 0, NumLock off", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_RSHIFT, chr('0'), drop},
      {"Shift+keypad point, NumLock off", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_LSHIFT,
       chr('.'), drop},
      {"keypad point, NumLock on: its text", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM,
       std::nullopt, keep},
      {"Ctrl+Shift+keypad 7, NumLock off", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_LCTRL | KMOD_LSHIFT,
       ext(119), drop},
      {"Ctrl+keypad 4 whatever NumLock", SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM | KMOD_LCTRL,
       ext(115), drop},
  });
}

// A modifier may go down between a key and that key's text. Answering keep here would overwrite a
// pending drop and let the text of an Alt key type after all.
TEST(TranslateSdlKey, ModifierKeysLeaveTheTextRuleAlone) {
  expect_cases({
      {"left Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt, unchanged},
      {"left Alt", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, std::nullopt, unchanged},
      {"AltGr", SDL_SCANCODE_RALT, SDLK_MODE, KMOD_MODE, std::nullopt, unchanged},
      {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_NUM, std::nullopt, unchanged},
  });
}

// A key press as SDL would deliver it. The event is zeroed first, so fields not set here have a
// known value.
SDL_Event key_down(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = keycode;
  event.key.keysym.mod = modifiers;
  return event;
}

// A text event, with the characters in UTF-8.
SDL_Event text(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // Copies at most one byte less than the buffer holds. The event was zeroed, so the last byte
  // stays 0 and the text is always terminated; longer text would be cut.
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

// One typed sequence in which every text event must meet the rule left by the key before it. Alt+A
// gives 30 and its "a" is dropped. Alt+C gives 46, and its "c" is dropped although Shift came in
// between. The dead acute gives nothing until "é" arrives as 0x82. Ctrl+1 and the euro leave no
// press at all, and "xy" makes two.
TEST(ReadSdlKeyEvent, PressesInTheOrderTyped) {
  const std::vector<SDL_Event> events = {
      key_down(SDL_SCANCODE_A, SDLK_a, KMOD_LALT),  // Alt+A: its "a" must not type
      text("a"),
      key_down(SDL_SCANCODE_B, SDLK_b, KMOD_NONE),
      text("b"),
      key_down(SDL_SCANCODE_C, SDLK_c, KMOD_LALT),
      key_down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LALT | KMOD_LSHIFT),  // between key and text
      text("c"),
      key_down(SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, KMOD_NONE),  // dead acute
      key_down(SDL_SCANCODE_E, SDLK_e, KMOD_NONE),
      text("é"),
      key_down(SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL),  // Ctrl+1: nothing, its "1" neither
      text("1"),
      key_down(SDL_SCANCODE_Q, SDLK_q, KMOD_MODE),  // AltGr+Q on a German layout
      text("@"),
      key_down(SDL_SCANCODE_E, SDLK_e, KMOD_MODE),
      text("€"),  // not in code page 437
      key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE),
      text("xy"),  // one event for two characters, as an input method may send
  };
  // One reader for the whole sequence, since it holds the text rule between events. No key here is
  // pressed with KMOD_RALT, so no press is left waiting at the end.
  KeyTextReader reader;
  std::deque<KeyPress> queue;
  for (const SDL_Event& event : events) read_sdl_key_event(reader, event, queue);
  const std::deque<KeyPress> expected = {ext(30),  chr('b'), ext(46),  chr(0x82),
                                         chr('@'), chr(13),  chr('x'), chr('y')};
  EXPECT_EQ(queue, expected);
}

// The first 7 comes from the key, and its text is then ignored; the point comes from its key with
// no text sent. With NumLock on it is the other way round: the key gives nothing and the text
// types the 1. The last key, with neither held, is End, 79.
TEST(ReadSdlKeyEvent, ShiftedKeypadDigitsTypeOnceWithOrWithoutText) {
  const std::vector<SDL_Event> events = {
      key_down(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_LSHIFT),  // NumLock off
      text("7"),                                            // if the system sends it after all
      key_down(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_LSHIFT),
      key_down(SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NUM),  // NumLock on: the text types
      text("1"),
      key_down(SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NONE),  // NumLock off: End
  };
  KeyTextReader reader;
  std::deque<KeyPress> queue;
  for (const SDL_Event& event : events) read_sdl_key_event(reader, event, queue);
  const std::deque<KeyPress> expected = {chr('7'), chr('.'), chr('1'), ext(79)};
  EXPECT_EQ(queue, expected);
}

// With right Alt the Alt press is held back until the next event. Text equal to the key's own
// letter, in either case, means plain Alt: "a" or "A" after A gives 30. Other text means AltGr:
// the held press is discarded and the text types instead, so "@" gives only '@'. The euro also
// discards the press but has no code to type, which leaves the queue empty.
TEST(ReadSdlKeyEvent, RightAltIsAltOrAltGrAsTheTextTells) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::deque<KeyPress> presses;
  };
  const std::vector<Case> cases = {
      {"US: the key's own letter",
       {key_down(SDL_SCANCODE_A, SDLK_a, KMOD_RALT), text("a")},
       {ext(30)}},
      {"US with Shift",
       {key_down(SDL_SCANCODE_A, SDLK_a, KMOD_RALT | KMOD_LSHIFT), text("A")},
       {ext(30)}},
      {"no text at all", {key_down(SDL_SCANCODE_1, SDLK_1, KMOD_RALT)}, {ext(120)}},
      {"German AltGr+Q", {key_down(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT), text("@")}, {chr('@')}},
      {"German AltGr+<",
       {key_down(SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, KMOD_RALT), text("|")},
       {chr('|')}},
      {"AltGr+E is the euro, which is not typeable",
       {key_down(SDL_SCANCODE_E, SDLK_e, KMOD_RALT), text("€")},
       {}},
      {"the next key settles the one before",
       {key_down(SDL_SCANCODE_X, SDLK_x, KMOD_RALT), key_down(SDL_SCANCODE_B, SDLK_b, KMOD_NONE),
        text("b")},
       {ext(45), chr('b')}},
  };
  for (const Case& c : cases) {
    // A new reader for each case, so that a press still held from one cannot turn up in the next.
    KeyTextReader reader;
    std::deque<KeyPress> queue;
    for (const SDL_Event& event : c.events) read_sdl_key_event(reader, event, queue);
    // Releases a press that no later event has settled. Without it the case with no text would end
    // with an empty queue instead of 120.
    settle_sdl_key_events(reader, queue);
    EXPECT_EQ(queue, c.presses) << c.name;
  }
}

}  // namespace
}  // namespace quombel
