/*
 * Sets TERM to one terminal name after another, builds the key map for it, and looks for the row's
 * byte sequence in that map, expecting it to be there with the row's press. TERM belongs to the
 * whole process, so its value is read before the loop and put back once the loop has run through.
 */
#include "platform/desktop/terminfo_keys.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "key_press_print.h"

namespace quombel {
namespace {

constexpr KeyPress ext(int scan) {
  return KeyPress{0, static_cast<std::uint8_t>(scan)};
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
  const char* term = std::getenv("TERM");
  // Copied before the first setenv, which may invalidate what getenv returned. After that the
  // pointer only tells whether TERM was set at all.
  const std::string saved = term != nullptr ? term : "";
  for (const Case& c : cases) {
    setenv("TERM", c.term, 1);
    const TerminalKeyMap map = terminfo_key_map(STDERR_FILENO);
    ASSERT_FALSE(map.sequences.empty()) << "no terminfo entry for " << c.term;
    bool found = false;
    for (const KeySequence& sequence : map.sequences) {
      if (sequence.bytes != c.bytes) continue;
      found = true;
      EXPECT_EQ(sequence.press, c.press) << c.term << " " << c.bytes.substr(1);
    }
    EXPECT_TRUE(found) << c.term << " " << c.bytes.substr(1);
  }
  if (term != nullptr) {
    setenv("TERM", saved.c_str(), 1);
  } else {
    unsetenv("TERM");
  }
}

}  // namespace
}  // namespace quombel
