/*
 * Checks how a raw key press becomes a key event, and how the readers built on that take presses
 * from the queue. inkey answers at once, poll_key looks and leaves the press queued, read_key
 * waits until a known press comes, and wait_for_key waits without taking it. The fixture's
 * platform serves keys from a queue, adds one batch of arrivals per wait and counts the waits, so
 * a test can tell blocking from polling. The last fixture reads bytes of standard input instead,
 * where the end of the input matters too.
 */
#include "services/input/keyboard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "input_rig.h"

namespace quombel::testing {
namespace {

struct ScanCase {
  std::uint8_t scan;
  std::optional<KeyEvent> event;  // nullopt: the press is dropped
};

KeyEvent other(std::uint8_t scan) {
  return {KeyKind::other_extended, 0, scan};
}
// The code is the control character that asks for the same edit: Home carries 11, which is also
// Ctrl+K, and End carries 14, which is Ctrl+N.
KeyEvent command(std::uint8_t code, std::uint8_t scan) {
  return {KeyKind::edit_command, code, scan};
}
KeyEvent fkey(std::uint8_t number, std::uint8_t scan) {
  return {KeyKind::function_key, number, scan};
}

TEST(KeyEventOf, ExtendedKeysFollowTheScanCodeTable) {
  // The cases sit on both sides of each gap in the table, such as 25 and 26 or 140 and 141, so a
  // range that is off by one shows up.
  const std::vector<ScanCase> cases = {
      {1, std::nullopt},       {2, std::nullopt},       {3, other(3)},
      {4, std::nullopt},       {14, std::nullopt},      {15, other(15)},
      {16, other(16)},         {25, other(25)},         {26, std::nullopt},
      {29, std::nullopt},      {30, other(30)},         {38, other(38)},
      {39, std::nullopt},      {43, std::nullopt},      {44, other(44)},
      {50, other(50)},         {51, std::nullopt},      {58, std::nullopt},
      {59, fkey(1, 59)},       {64, fkey(6, 64)},       {68, fkey(10, 68)},
      {69, std::nullopt},      {70, std::nullopt},      {71, command(11, 71)},
      {72, command(30, 72)},   {73, other(73)},         {74, std::nullopt},
      {75, command(29, 75)},   {76, std::nullopt},      {77, command(28, 77)},
      {78, std::nullopt},      {79, command(14, 79)},   {80, command(31, 80)},
      {81, other(81)},         {82, command(18, 82)},   {83, command(127, 83)},
      {84, other(84)},         {113, other(113)},       {114, other(114)},
      {115, command(2, 115)},  {116, command(6, 116)},  {117, command(5, 117)},
      {118, command(26, 118)}, {119, command(12, 119)}, {120, other(120)},
      {131, other(131)},       {132, other(132)},       {133, fkey(11, 133)},
      {134, fkey(12, 134)},    {135, other(135)},       {140, other(140)},
      {141, std::nullopt},     {200, std::nullopt},     {255, std::nullopt},
  };
  for (const ScanCase& c : cases) {
    EXPECT_EQ(key_event_of(KeyPress{0, c.scan}), c.event) << "scan code " << int(c.scan);
  }
}

TEST(KeyEventOf, CharacterKeysKeepTheirCodeAndCtrlBreakIsCommandThree) {
  // Code 3 is here on purpose: Ctrl+C stays a character, while Ctrl+Break, whose character and
  // scan code are both 0, becomes edit command 3.
  for (const int code : {1, 3, 8, 13, 27, int{'a'}, 127, 255}) {
    // The scan code of a character key does not matter.
    const KeyPress press{static_cast<std::uint8_t>(code), 30};
    EXPECT_EQ(key_event_of(press), (KeyEvent{KeyKind::character, press.character, 0}))
        << "code " << code;
  }
  EXPECT_EQ(key_event_of(kCtrlBreak), command(3, 0));
}

using KeyboardTest = InputTest;

TEST_F(KeyboardTest, InkeyGivesOneCharacterOrZeroAndTheScanCode) {
  struct Case {
    std::vector<KeyPress> presses;
    std::string expected;
  };
  // A press with a nonzero character answers that character alone, so 0xE0 with scan code 72 gives
  // one byte. With character 0 the answer is two bytes, a zero and the scan code.
  const std::vector<Case> cases = {
      {{}, ""},
      {{key('a')}, "a"},
      {{kEnter}, "\r"},
      {{key('\x03')}, "\x03"},  // Ctrl+C is an ordinary key here
      {{key('\x1b')}, "\x1b"},
      {{KeyPress{0xE0, 72}}, "\xE0"},
      {{extended(kScanF1)}, std::string{'\0', 59}},
      {{extended(kScanUp)}, std::string{'\0', 72}},
      {{extended(kScanAltA)}, std::string{'\0', 30}},
      {{extended(kScanF12)}, std::string{'\0', char(134)}},
      {{kCtrlBreak}, ""},
      {{kCtrlBreak, key('x')}, "x"},  // Ctrl+Break is skipped, not an answer
  };
  for (const Case& c : cases) {
    platform.keys.assign(c.presses.begin(), c.presses.end());
    EXPECT_EQ(inkey(*services), c.expected) << "case answering \"" << c.expected << '"';
    EXPECT_TRUE(platform.keys.empty());
  }
  EXPECT_EQ(platform.key_waits, 0) << "inkey must never wait";
}

TEST_F(KeyboardTest, UnknownScanCodeAnswersNothingForThatCallOnly) {
  // Unlike Ctrl+Break, which is skipped within the call, an unknown scan code uses up the whole
  // call: the answer is empty although 'b' is already queued.
  press({extended(kScanKeypad5), key('b'), key('c')});
  EXPECT_EQ(inkey(*services), "");
  EXPECT_EQ(platform.keys.size(), 2u) << "only the unknown press is dropped";
  EXPECT_EQ(inkey(*services), "b");
  EXPECT_EQ(inkey(*services), "c");
  EXPECT_EQ(inkey(*services), "");
}

TEST_F(KeyboardTest, PollLeavesTheKnownPressQueued) {
  press({key('q'), key('r')});
  EXPECT_TRUE(poll_key(*services));
  EXPECT_TRUE(poll_key(*services));
  EXPECT_EQ(platform.keys.size(), 2u);
  EXPECT_EQ(read_key(*services), (KeyEvent{KeyKind::character, 'q', 0}));
  EXPECT_EQ(platform.keys.size(), 1u);
}

// The queued press is unknown, so the first wait brings scan code 200, unknown as well, and the
// second brings Home. That makes two waits for one answer.
TEST_F(KeyboardTest, ReadKeyWaitsAndSkipsUnknownPresses) {
  press(extended(kScanAltEsc));
  platform.arrivals.push_back({extended(200)});
  platform.arrivals.push_back({extended(kScanHome)});
  EXPECT_EQ(read_key(*services), command(11, kScanHome));
  EXPECT_EQ(platform.key_waits, 2);
  EXPECT_TRUE(platform.keys.empty());
}

TEST_F(KeyboardTest, WaitForKeyBlocksUntilAPressAndTakesNothing) {
  platform.arrivals.push_back({key('z')});
  wait_for_key(*services);
  EXPECT_EQ(platform.key_waits, 1);
  EXPECT_EQ(inkey(*services), "z");
}

TEST_F(KeyboardTest, OutsideRequestsEndTheProgramFromAnyReader) {
  struct Case {
    const char* name;
    bool close;
    int signal;
    int status;
    void (*call)(Services&);
  };
  // A closed window ends the program with status 0, and a signal with 128 plus its number, so
  // SIGTERM gives 143.
  const std::vector<Case> cases = {
      {"inkey, window closed", true, 0, 0, [](Services& s) { inkey(s); }},
      {"poll_key, SIGTERM", false, 15, 128 + 15, [](Services& s) { poll_key(s); }},
      {"read_key, SIGHUP", false, 1, 128 + 1, [](Services& s) { read_key(s); }},
      {"wait_for_key, window closed", true, 0, 0, [](Services& s) { wait_for_key(s); }},
  };
  for (const Case& c : cases) {
    // Each case has a platform of its own, so a close request or signal cannot reach the next one.
    MemoryPlatform fresh;
    fresh.close_request = c.close;
    fresh.signal_number = c.signal;
    Services s(fresh);
    start_stop_service(s);
    EXPECT_EQ(exit_status_of([&] { c.call(s); }), c.status) << c.name;
  }
}

class NonConsoleKeyboardTest : public InputTest {
 protected:
  void SetUp() override {
    platform.answers_as_keys = false;
    // The length is given because the zero byte would otherwise end the string after "a".
    platform.stdin_bytes = std::string("a\0\xff", 3);
    start();
  }
};

TEST_F(NonConsoleKeyboardTest, InkeyReadsBytesThenEndsNormally) {
  press(key('k'));  // the keyboard is not looked at
  EXPECT_EQ(inkey(*services), "a");
  EXPECT_EQ(inkey(*services), std::string(1, '\0'));
  EXPECT_EQ(inkey(*services), "\xff");
  EXPECT_EQ(exit_status_of([&] { inkey(*services); }), 0) << "the end of the input ends the run";
  EXPECT_EQ(platform.keys.size(), 1u);
}

// Byte 0xff must come back as 255, not as a negative char, or it could not be told from the -1
// that marks the end.
TEST_F(NonConsoleKeyboardTest, ReadInputByteAnswersMinusOneAtTheEnd) {
  EXPECT_EQ(read_input_byte(*services), 'a');
  EXPECT_EQ(read_input_byte(*services), 0);
  EXPECT_EQ(read_input_byte(*services), 0xff);
  EXPECT_EQ(read_input_byte(*services), -1);
  wait_for_key(*services);  // returns at once: nothing to wait for
  EXPECT_EQ(platform.key_waits, 0);
}

}  // namespace
}  // namespace quombel::testing
