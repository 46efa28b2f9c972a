// The terminal on a pseudo-terminal of the test's own, put in place of
// standard input for the length of a case.

#include "platform/posix/terminal/terminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "support/key_press_print.h"
#include "support/own_terminal.h"

namespace quombel {
namespace {

constexpr KeyPress chr(int code) {
  return KeyPress{static_cast<std::uint8_t>(code), 0};
}
constexpr KeyPress kCtrl2{0, 3};

// What the terminal reads from the bytes typed into it.
std::vector<KeyPress> keys_typed(const OwnTerminal& own, const std::string& bytes) {
  const int saved_stdin = dup(STDIN_FILENO);
  dup2(own.slave, STDIN_FILENO);
  Terminal terminal = describe_terminal();
  take_terminal(terminal);
  std::deque<KeyPress> queue;
  if (terminal.raw &&
      write(own.master, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())) {
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    poll(&ready, 1, 2000);
    read_terminal_keys(terminal, std::chrono::steady_clock::now(), queue);
  }
  give_back_terminal(terminal);
  dup2(saved_stdin, STDIN_FILENO);
  close(saved_stdin);
  return {queue.begin(), queue.end()};
}

TEST(Terminal, ItsEraseCharacterAtTheStartIsBackspace) {
  struct Case {
    const char* name;
    cc_t erase;
    std::vector<KeyPress> keys;  // for ^W, DEL, ^H, a letter and NUL
  };
  const Case cases[] = {
      {"erase ^W", 0x17, {chr(8), chr(8), chr(8), chr('a'), kCtrl2}},
      {"erase ^H", 0x08, {chr(23), chr(8), chr(8), chr('a'), kCtrl2}},
      {"erase ^?", 0x7F, {chr(23), chr(8), chr(8), chr('a'), kCtrl2}},
      {"no erase character", _POSIX_VDISABLE, {chr(23), chr(8), chr(8), chr('a'), kCtrl2}},
  };
  for (const Case& c : cases) {
    const OwnTerminal own;
    ASSERT_GE(own.slave, 0);
    termios settings{};
    ASSERT_EQ(tcgetattr(own.slave, &settings), 0);
    settings.c_cc[VERASE] = c.erase;
    ASSERT_EQ(tcsetattr(own.slave, TCSANOW, &settings), 0);
    EXPECT_EQ(keys_typed(own, std::string("\x17\x7f\x08"
                                          "a\0",
                                          5)),
              c.keys)
        << c.name;
  }
}

}  // namespace
}  // namespace quombel
