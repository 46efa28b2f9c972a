#include "platform/posix/terminal/terminfo_keys.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/key_press_print.h"

namespace quombel {
namespace {

constexpr KeyPress ext(int scan) {
  return KeyPress{0, static_cast<std::uint8_t>(scan)};
}

// TERM set for the length of a test, and put back after.
struct ScopedTerm {
  std::optional<std::string> saved;
  ScopedTerm() {
    if (const char* term = std::getenv("TERM")) saved = term;
  }
  ~ScopedTerm() {
    if (saved) {
      setenv("TERM", saved->c_str(), 1);
    } else {
      unsetenv("TERM");
    }
  }
  ScopedTerm(const ScopedTerm&) = delete;
  ScopedTerm& operator=(const ScopedTerm&) = delete;
};

TerminalKeyMap map_for(const char* term) {
  setenv("TERM", term, 1);
  return terminfo_key_map(STDERR_FILENO);
}

// The entries of the terminal description that every system ships.
TEST(TerminfoKeyMap, FunctionKeysThirteenToTwentyFourAreShiftedOnes) {
  struct Case {
    const char* term;
    std::string bytes;
    KeyPress press;
  };
  const Case cases[] = {
      {"linux", "\x1b[[A", ext(59)},      // F1
      {"linux", "\x1b[25~", ext(84)},     // F13: Shift+F1
      {"linux", "\x1b[34~", ext(91)},     // F20: Shift+F8
      {"xterm", "\x1b[1;2P", ext(84)},    // F13: Shift+F1
      {"xterm", "\x1b[21;2~", ext(93)},   // F22: Shift+F10
      {"xterm", "\x1b[24;2~", ext(136)},  // F24: Shift+F12
  };
  const ScopedTerm scoped;
  for (const Case& c : cases) {
    const TerminalKeyMap map = map_for(c.term);
    ASSERT_FALSE(map.sequences.empty()) << "no terminfo entry for " << c.term;
    bool found = false;
    for (const KeySequence& sequence : map.sequences) {
      if (sequence.bytes != c.bytes) continue;
      found = true;
      EXPECT_EQ(sequence.press, c.press) << c.term << " " << c.bytes.substr(1);
    }
    EXPECT_TRUE(found) << c.term << " " << c.bytes.substr(1);
  }
}

// vt100, vt220 and ansi say their Backspace key sends ^H, but the terminals
// they are used in send DEL; both are Backspace, whatever the entry says.
TEST(TerminfoKeyMap, DelAndCtrlHAreBackspaceWhateverTheEntrySays) {
  const ScopedTerm scoped;
  for (const char* term : {"vt100", "vt220", "ansi", "xterm", "linux"}) {
    const TerminalKeyMap map = map_for(term);
    ASSERT_FALSE(map.sequences.empty()) << "no terminfo entry for " << term;
    TerminalKeyParser parser;
    std::vector<KeyPress> out;
    feed_terminal_bytes(parser, map, "1\x7f\x08", out);
    EXPECT_EQ(out, (std::vector<KeyPress>{KeyPress{'1', 0}, KeyPress{8, 0}, KeyPress{8, 0}}))
        << term;
  }
}

}  // namespace
}  // namespace quombel
