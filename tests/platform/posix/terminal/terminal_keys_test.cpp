/*
 * Checks how the bytes a terminal sends become key presses. Most tests are tables run by one
 * helper, which feeds a case's chunks to a new parser, compares the presses, then flushes and
 * compares what the flush adds. The flush stands for a pause in the input and settles what the
 * bytes alone leave open, such as a lone ESC. One test instead compares Alt keys with the codes
 * the SDL window gives for them.
 */
#include "platform/posix/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/window/sdl_keys.h"
#include "support/key_press_print.h"

namespace quombel {
namespace {

// A key without a character: the first member is 0 and the scan code tells the key, as 72 does for
// Up. The cast keeps only 8 bits, so codes must stay within 0 to 255.
constexpr KeyPress ext(int scan) {
  return KeyPress{0, static_cast<std::uint8_t>(scan)};
}
// A key with a character: the code is in the first member and the scan code is 0, so it never
// equals an ext press with a scan code other than 0.
constexpr KeyPress chr(int code) {
  return KeyPress{static_cast<std::uint8_t>(code), 0};
}

// What an xterm's terminfo entry says, with the fallbacks, as the terminal
// module puts them together.
TerminalKeyMap xterm_map() {
  TerminalKeyMap map;
  // Cursor keys are listed here only in their application mode form, such as ESC O A. The normal
  // mode form, ESC [ A, has to be understood through the fallbacks or by the parser itself.
  map.sequences = {
      {"\x1bOA", ext(72)},    {"\x1bOB", ext(80)},  {"\x1bOD", ext(75)},  {"\x1bOC", ext(77)},
      {"\x1bOH", ext(71)},    {"\x1bOF", ext(79)},  {"\x1b[5~", ext(73)}, {"\x1b[6~", ext(81)},
      {"\x1b[2~", ext(82)},   {"\x1b[3~", ext(83)}, {"\x1bOP", ext(59)},  {"\x1b[15~", ext(63)},
      {"\x1b[24~", ext(134)},
  };
  // The fallbacks go after the terminal's own sequences, so that where both hold the same bytes
  // the terminal's entry stands first.
  for (KeySequence& sequence : fallback_key_sequences()) map.sequences.push_back(sequence);
  return map;
}

struct ParseCase {
  const char* name;
  // The end of a chunk is not a pause: a sequence or a UTF-8 character cut there must go on in the
  // next one.
  std::vector<std::string> chunks;  // as the reads deliver them
  std::vector<KeyPress> before_flush;
  // Empty where the bytes settle everything by themselves, so a press that comes too late, only at
  // the flush, fails the case.
  std::vector<KeyPress> after_flush;  // what a flush adds once the bytes have stopped
};

void expect_cases(const TerminalKeyMap& map, const std::vector<ParseCase>& cases) {
  for (const ParseCase& c : cases) {
    // A new parser for each case, since bytes held back from one case would change how the next is
    // read.
    TerminalKeyParser parser;
    std::vector<KeyPress> out;
    // The presses of all the chunks gather in one list, so a case states their order but not which
    // read gave them.
    for (const std::string& chunk : c.chunks) feed_terminal_bytes(parser, map, chunk, out);
    EXPECT_EQ(out, c.before_flush) << c.name;
    // Cleared so that the second comparison sees only what the flush adds.
    out.clear();
    flush_terminal_keys(parser, map, out);
    EXPECT_EQ(out, c.after_flush) << c.name;
    // A flush must leave nothing held, even after an unfinished sequence or string; otherwise the
    // next key typed would be taken as its continuation.
    EXPECT_FALSE(terminal_keys_pending(parser)) << c.name;
  }
}

// Characters come out in code page 437: C3 A9 becomes 0x82 and C3 BC becomes 0x81. In the last
// case C3 waits for a second byte, 'a' can't be one, so C3 is dropped and 'a' is still read as a
// key. NUL is built with std::string(1, '\0') because a string made from the literal "\0" would be
// empty.
TEST(TerminalKeys, PlainBytes) {
  expect_cases(xterm_map(),
               {
                   {"letters", {"aZ"}, {chr('a'), chr('Z')}, {}},
                   {"Enter is CR", {"\r"}, {chr(13)}, {}},
                   {"Ctrl+Enter is LF", {"\n"}, {chr(10)}, {}},
                   {"Ctrl+C is a byte", {"\x03"}, {chr(3)}, {}},
                   {"Tab", {"\t"}, {chr(9)}, {}},
                   {"the Backspace byte", {"\x7f"}, {chr(8)}, {}},
                   {"Ctrl+H", {"\x08"}, {chr(8)}, {}},
                   {"NUL is Ctrl+2", {std::string(1, '\0')}, {ext(3)}, {}},
                   {"UTF-8 in one read", {"\xC3\xA9"}, {chr(0x82)}, {}},
                   {"UTF-8 split over two reads", {"\xC3", "\xBC"}, {chr(0x81)}, {}},
                   {"a character code page 437 lacks", {"\xE2\x82\xAC!"}, {chr('!')}, {}},
                   {"a cut character loses only itself", {"\xC3", "a"}, {chr('a')}, {}},
               });
}

// ESC may begin a sequence, so nothing is given out until another byte or the flush decides. A
// flush after ESC and one more byte makes an Alt key of the two, even when that byte, like [ or ],
// could have opened something longer. Once parameters have followed, as in ESC [ 1 ; 5, it is no
// key and gives nothing. A control byte such as 3 decides at once, without a flush.
TEST(TerminalKeys, LoneEscapeWaitsForTheFlush) {
  expect_cases(xterm_map(), {
                                {"ESC alone", {"\x1b"}, {}, {chr(27)}},
                                {"ESC ESC then silence is Alt+Esc", {"\x1b\x1b"}, {}, {ext(1)}},
                                {"ESC [ then silence is Alt+[", {"\x1b["}, {}, {ext(26)}},
                                {"ESC O then silence is Alt+O", {"\x1bO"}, {}, {ext(24)}},
                                {"ESC ] then silence is Alt+]", {"\x1b]"}, {}, {ext(27)}},
                                {"ESC P then silence is Alt+P", {"\x1bP"}, {}, {ext(25)}},
                                {"an unfinished sequence is dropped", {"\x1b[1;5"}, {}, {}},
                                {"ESC before a control byte", {"\x1b\x03"}, {chr(27), chr(3)}, {}},
                            });
}

// The press names the key and not the character, so a and A both give 30, and 1 and ! both give
// 120. CR and DEL count as keys here, unlike the control byte 3, which leaves Esc as a press of
// its own. Some literals are split after \x1b because a hex escape takes in all the hex digits
// that follow: "\x1ba" would be one escape, too large for a char.
TEST(TerminalKeys, EscapeBeforeAKeyIsAlt) {
  expect_cases(xterm_map(), {
                                {"Alt+a",
                                 {"\x1b"
                                  "a"},
                                 {ext(30)},
                                 {}},
                                {"Alt+Shift+a",
                                 {"\x1b"
                                  "A"},
                                 {ext(30)},
                                 {}},
                                {"Alt+m", {"\x1bm"}, {ext(50)}, {}},
                                {"Alt+1",
                                 {"\x1b"
                                  "1"},
                                 {ext(120)},
                                 {}},
                                {"Alt+Shift+1", {"\x1b!"}, {ext(120)}, {}},
                                {"Alt+=", {"\x1b="}, {ext(131)}, {}},
                                {"Alt+Backspace", {"\x1b\x7f"}, {ext(14)}, {}},
                                {"Alt+Enter", {"\x1b\r"}, {ext(28)}, {}},
                            });
}

// rxvt, and xterm told that Meta sends Escape, send Alt with a cursor or
// editing key as ESC and the key's own sequence: the window's Alt codes.
TEST(TerminalKeys, EscapeBeforeAKeysSequenceIsAltWithThatKey) {
  // After two ESCs the parser has to wait to see what the second one begins. If it is a key's
  // sequence, the whole is one Alt press, and Ctrl or Shift in it no longer counts: Alt+Ctrl+Left
  // is 155, as Alt+Left is. Otherwise the first ESC comes out as 27 and the rest is read as if it
  // stood alone, so an unknown sequence after it vanishes but the Esc stays. With three ESCs the
  // third releases the first, and the flush makes Alt+Esc of the other two.
  expect_cases(
      xterm_map(),
      {
          {"Alt+Left", {"\x1b\x1b[D"}, {ext(155)}, {}},
          {"Alt+Up, Down, Right",
           {"\x1b\x1b[A\x1b\x1b[B\x1b\x1b[C"},
           {ext(152), ext(160), ext(157)},
           {}},
          {"Alt+Up, application mode", {"\x1b\x1bOA"}, {ext(152)}, {}},
          {"Alt+Home, Alt+End", {"\x1b\x1b[H\x1b\x1b[4~"}, {ext(151), ext(159)}, {}},
          {"Alt+PgUp, PgDn, Ins, Del",
           {"\x1b\x1b[5~\x1b\x1b[6~\x1b\x1b[2~\x1b\x1b[3~"},
           {ext(153), ext(161), ext(162), ext(163)},
           {}},
          {"Alt+Ctrl+Left", {"\x1b\x1b[1;5D"}, {ext(155)}, {}},
          {"rxvt Alt+Ctrl+Right", {"\x1b\x1bOc"}, {ext(157)}, {}},
          {"rxvt Alt+Shift+Left", {"\x1b\x1b[d"}, {ext(155)}, {}},
          {"Alt+F1, F5, F12",
           {"\x1b\x1bOP\x1b\x1b[15~\x1b\x1b[24~"},
           {ext(104), ext(108), ext(140)},
           {}},
          {"Alt+Shift+F1", {"\x1b\x1b[1;2P"}, {ext(104)}, {}},
          {"Linux console Alt+F1", {"\x1b\x1b[[A"}, {ext(104)}, {}},
          {"Alt+Shift+Tab is Alt+Tab", {"\x1b\x1b[Z"}, {ext(165)}, {}},
          {"split over reads", {"\x1b", "\x1b", "[", "D"}, {ext(155)}, {}},
          {"Alt+Left then a letter", {"\x1b\x1b[Dx"}, {ext(155), chr('x')}, {}},
          // Without a key's sequence after it, the first ESC is Esc, as before.
          {"Esc then Alt+a",
           {"\x1b\x1b"
            "a"},
           {chr(27), ext(30)},
           {}},
          {"Esc then Alt+Esc", {"\x1b\x1b\x1b"}, {chr(27)}, {ext(1)}},
          {"Esc then a control byte", {"\x1b\x1b\x03"}, {chr(27), chr(27), chr(3)}, {}},
          {"Esc then Alt+[", {"\x1b\x1b["}, {}, {chr(27), ext(26)}},
          {"Esc then an unfinished sequence", {"\x1b\x1b[1;"}, {}, {chr(27)}},
          {"Esc then an unknown sequence", {"\x1b\x1b[99~x"}, {chr(27), chr('x')}, {}},
          {"Esc then a keypad key in application mode", {"\x1b\x1bOp"}, {chr(27), chr('0')}, {}},
          {"Esc then a mouse report", {"\x1b\x1b[M !!y"}, {chr(27), chr('y')}, {}},
          {"Esc then a title string", {"\x1b\x1b]0;t\x07z"}, {chr(27), chr('z')}, {}},
      });
}

// The same Alt keys typed in the window give the same codes.
TEST(TerminalKeys, AltWithAKeysSequenceAgreesWithTheWindow) {
  struct Case {
    std::string key;  // the key's own sequence
    SDL_Scancode scancode;
    SDL_Keycode keycode;
  };
  // Both cursor modes and the vt forms appear, so agreement doesn't hang on one way of writing a
  // sequence. The last entry is a bare ESC, which makes the bytes fed ESC ESC.
  const Case cases[] = {
      {"\x1b[D", SDL_SCANCODE_LEFT, SDLK_LEFT},
      {"\x1bOA", SDL_SCANCODE_UP, SDLK_UP},
      {"\x1b[H", SDL_SCANCODE_HOME, SDLK_HOME},
      {"\x1b[6~", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN},
      {"\x1b[2~", SDL_SCANCODE_INSERT, SDLK_INSERT},
      {"\x1b[3~", SDL_SCANCODE_DELETE, SDLK_DELETE},
      {"\x1bOP", SDL_SCANCODE_F1, SDLK_F1},
      {"\x1b[21~", SDL_SCANCODE_F10, SDLK_F10},
      {"\x1b[24~", SDL_SCANCODE_F12, SDLK_F12},
      {"\x1b[Z", SDL_SCANCODE_TAB, SDLK_TAB},
      {"\x1b", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
  };
  for (const Case& c : cases) {
    TerminalKeyParser parser;
    std::vector<KeyPress> typed;
    feed_terminal_bytes(parser, xterm_map(), "\x1b" + c.key, typed);
    // Needed for the Esc case: ESC ESC gives nothing until a pause shows that no sequence follows.
    flush_terminal_keys(parser, xterm_map(), typed);
    const std::optional<KeyPress> window =
        translate_sdl_key(c.scancode, c.keycode, KMOD_LALT).press;
    // This must stop the test, because the next line dereferences the optional. substr(1) leaves
    // the ESC byte out of the message and needs a key of at least one byte.
    ASSERT_TRUE(window.has_value()) << c.key.substr(1);
    // The whole list is compared, so a stray Esc before the right key fails as well.
    EXPECT_EQ(typed, std::vector<KeyPress>{*window}) << c.key.substr(1);
  }
}

// The modifier parameter is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl. In ESC [ 1 ; 5 D, 5 is 1
// + 4, so Left with Ctrl, 115. In ESC [ 1 ; 6 D, 6 is 1 + 1 + 4, and Shift is ignored beside Ctrl,
// giving 115 again. Shift alone leaves Up at 72. In the forms ending in ~ the first number names
// the key and the modifier comes second, as in ESC [ 6 ; 5 ~ for Ctrl+PgDn.
TEST(TerminalKeys, CursorAndEditingKeys) {
  expect_cases(xterm_map(),
               {
                   {"Up, normal mode", {"\x1b[A"}, {ext(72)}, {}},
                   {"Up, application mode", {"\x1bOA"}, {ext(72)}, {}},
                   {"Down Right Left", {"\x1b[B\x1b[C\x1b[D"}, {ext(80), ext(77), ext(75)}, {}},
                   {"Home End", {"\x1b[H\x1b[F"}, {ext(71), ext(79)}, {}},
                   {"vt Home End",
                    {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~"},
                    {ext(71), ext(79), ext(71), ext(79)},
                    {}},
                   {"PgUp PgDn Ins Del",
                    {"\x1b[5~\x1b[6~\x1b[2~\x1b[3~"},
                    {ext(73), ext(81), ext(82), ext(83)},
                    {}},
                   {"Ctrl+Left", {"\x1b[1;5D"}, {ext(115)}, {}},
                   {"Ctrl+Right", {"\x1b[1;5C"}, {ext(116)}, {}},
                   {"Ctrl+End", {"\x1b[1;5F"}, {ext(117)}, {}},
                   {"Ctrl+PgDn", {"\x1b[6;5~"}, {ext(118)}, {}},
                   {"Ctrl+Home", {"\x1b[1;5H"}, {ext(119)}, {}},
                   {"Ctrl+PgUp", {"\x1b[5;5~"}, {ext(132)}, {}},
                   {"Shift+Up is Up", {"\x1b[1;2A"}, {ext(72)}, {}},
                   {"Alt+Up", {"\x1b[1;3A"}, {ext(152)}, {}},
                   {"Ctrl+Shift+Left is Ctrl+Left", {"\x1b[1;6D"}, {ext(115)}, {}},
                   {"Shift+Tab", {"\x1b[Z"}, {ext(15)}, {}},
                   {"rxvt Ctrl+Right", {"\x1bOc"}, {ext(116)}, {}},
                   {"rxvt Ctrl+Home", {"\x1b[7^"}, {ext(119)}, {}},
                   {"a sequence split over reads", {"\x1b", "[1;", "5C"}, {ext(116)}, {}},
               });
}

// F1 to F10 are 59 to 68, and Shift adds 25, Ctrl 35 and Alt 45: Shift+F5 is 63 + 25 = 88, Alt+F10
// is 68 + 45 = 113. F11 and F12 lie apart at 133 and 134, with 2, 4 and 6 added instead, so
// Ctrl+F12 is 138. The numbers in the vt sequences skip some values, 15 being followed by 17 and
// 21 by 23, so a key can't be had from them by one subtraction.
TEST(TerminalKeys, FunctionKeys) {
  expect_cases(xterm_map(),
               {
                   {"F1 to F4, xterm",
                    {"\x1bOP\x1bOQ\x1bOR\x1bOS"},
                    {ext(59), ext(60), ext(61), ext(62)},
                    {}},
                   {"F5 to F10, vt",
                    {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"},
                    {ext(63), ext(64), ext(65), ext(66), ext(67), ext(68)},
                    {}},
                   {"F11 F12", {"\x1b[23~\x1b[24~"}, {ext(133), ext(134)}, {}},
                   {"Shift+F1", {"\x1b[1;2P"}, {ext(84)}, {}},
                   {"Ctrl+F1", {"\x1b[1;5P"}, {ext(94)}, {}},
                   {"Alt+F1", {"\x1b[1;3P"}, {ext(104)}, {}},
                   {"Shift+F5", {"\x1b[15;2~"}, {ext(88)}, {}},
                   {"Ctrl+F10", {"\x1b[21;5~"}, {ext(103)}, {}},
                   {"Alt+F10", {"\x1b[21;3~"}, {ext(113)}, {}},
                   {"Shift+F11", {"\x1b[23;2~"}, {ext(135)}, {}},
                   {"Ctrl+F12", {"\x1b[24;5~"}, {ext(138)}, {}},
                   {"Alt+F12", {"\x1b[24;3~"}, {ext(140)}, {}},
                   {"old xterm Ctrl+F1", {"\x1bO5P"}, {ext(94)}, {}},
                   {"Linux console F1 and F5", {"\x1b[[A\x1b[[E"}, {ext(59), ext(63)}, {}},
                   {"Linux console Shift+F1 to Shift+F8",
                    {"\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~"},
                    {ext(84), ext(85), ext(86), ext(87), ext(88), ext(89), ext(90), ext(91)},
                    {}},
               });
}

// What matters is where dropping stops, so most cases end in a character that must survive. An
// overlong sequence is swallowed up to its final byte, the m here, even over several reads; giving
// up at a length limit would let its tail out as typed text. ESC or a control byte breaks a
// sequence off and is itself still read. A mouse report is ESC [ M and three raw bytes, which may
// be above 127 and must not be taken for UTF-8.
TEST(TerminalKeys, SequencesThatAreNoKeyAreDropped) {
  expect_cases(
      xterm_map(),
      {
          {"an unknown vt key", {"\x1b[99~x"}, {chr('x')}, {}},
          {"pasted text keeps its characters", {"\x1b[200~hi\x1b[201~"}, {chr('h'), chr('i')}, {}},
          {"a private sequence",
           {"\x1b[?1;2c"
            "b"},
           {chr('b')},
           {}},
          {"a sequence broken by ESC starts anew", {"\x1b[1\x1b[A"}, {ext(72)}, {}},
          {"a sequence broken by a control byte keeps the byte", {"\x1b[1\r"}, {chr(13)}, {}},
          {"an overlong sequence goes whole",
           {"\x1b[" + std::string(60, '1') + "mx"},
           {chr('x')},
           {}},
          {"an overlong sequence over several reads",
           {"\x1b[38;2;", std::string(40, '9'), ";1m", "y"},
           {chr('y')},
           {}},
          {"an overlong sequence broken by a control byte keeps the byte",
           {"\x1b[" + std::string(40, ';') + "\r"},
           {chr(13)},
           {}},
          {"a mouse report, bytes above 127 too", {"\x1b[M \xff\x80z"}, {chr('z')}, {}},
          {"a mouse report split over reads", {"\x1b[M", "#!", "\"q"}, {chr('q')}, {}},
      });
}

// A string runs from its opener to BEL or ESC backslash, and CR, LF and UTF-8 inside it are part
// of it, whereas a control byte would break off a key sequence. An ESC inside has to be held until
// the next byte, possibly in another read: a backslash ends the string, while [ A after it makes
// the Up key. A flush drops an unfinished string without a press, though ESC ] with nothing after
// it is Alt+].
TEST(TerminalKeys, StringsFromTheTerminalAreDroppedWhole) {
  expect_cases(
      xterm_map(),
      {
          {"a title to BEL", {"\x1b]0;a title\x07x"}, {chr('x')}, {}},
          {"a colour answer to ESC backslash",
           {"\x1b]11;rgb:0000/0000/0000\x1b\\x"},
           {chr('x')},
           {}},
          {"a device control string", {"\x1bP1$r0m\x1b\\y"}, {chr('y')}, {}},
          {"an application program command", {"\x1b_Gi=1;OK\x1b\\a"}, {chr('a')}, {}},
          {"a privacy message",
           {"\x1b^note\x07"
            "b"},
           {chr('b')},
           {}},
          {"UTF-8 and control bytes inside", {"\x1b]2;\xC3\xA9\r\n\x1b\\c"}, {chr('c')}, {}},
          {"split over reads, the end too", {"\x1b]0;ti", "tle\x1b", "\\", "z"}, {chr('z')}, {}},
          {"another ESC ends the string and starts a key", {"\x1b]0;x\x1b[A"}, {ext(72)}, {}},
          {"one left unfinished ends at the pause", {"\x1b]0;never ends"}, {}, {}},
      });
}

TEST(TerminalKeys, TheTerminalsOwnDescriptionComesFirst) {
  // A terminal whose F1 sends what no xterm does, and whose Backspace sends ^H.
  TerminalKeyMap map;
  // Both sequences mean something else without this map: ESC [ 25 ~ is Shift+F1 with xterm_map,
  // and ESC Z would be Alt+Z. The fallbacks are not added here, so the parser has to work out ESC
  // [ 1 ; 5 D in the last case by itself.
  map.sequences = {{"\x1b[25~", ext(59)}, {"\x1bZ", ext(60)}};
  map.backspace = 8;
  expect_cases(map, {
                        {"its F1", {"\x1b[25~"}, {ext(59)}, {}},
                        {"its F2 instead of Alt+Z", {"\x1bZ"}, {ext(60)}, {}},
                        {"its Backspace", {"\x08"}, {chr(8)}, {}},
                        {"DEL is Backspace all the same", {"\x7f"}, {chr(8)}, {}},
                        {"the xterm forms still work", {"\x1b[1;5D"}, {ext(115)}, {}},
                    });
}

}  // namespace
}  // namespace quombel
