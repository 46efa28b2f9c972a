#pragma once
// The terminal the program was started from: its raw mode while the program
// runs, the keys typed into it, and plain writes to file descriptors.

#include <termios.h>

#include <deque>
#include <optional>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix/terminal/terminal_keys.h"
#include "platform/posix/terminal/terminal_rescue.h"

namespace quombel {

struct Terminal {
  bool stdin_tty = false;
  bool stdout_tty = false;
  bool raw = false;     // set raw by take_terminal; its keys are read
  bool gone = false;    // hung up or failing: no more reading
  bool paused = false;  // continued in the background: the shell's, its keys unread
  termios saved{};
  TerminalRescue rescue;
  TerminalKeyMap keys;
  TerminalKeyParser parser;
  MonotonicTime last_byte{};  // when the bytes of a pending sequence last grew
};

// What standard input and output are, as the program starts. Any of
// standard input, output and error that is closed is first opened on
// /dev/null, so that no pipe made later takes its place: a closed standard
// input then reads as empty.
Terminal describe_terminal();

// When standard input is a terminal: keeps its settings and sets it raw (no
// signal keys, no line editing, no echo, no flow control and CR left as CR, so
// that Ctrl+C, Ctrl+S and Enter arrive as the bytes 3, 19 and 13), and keeps
// its erase character as a Backspace byte.
// Giving back is skipped when a stop has given the settings back already, and
// is not stopped itself when the process is in the background.
void take_terminal(Terminal& terminal);
void give_back_terminal(Terminal& terminal);

// After the process was continued (SIGCONT): in the foreground, or on a
// terminal that is not the controlling one, the raw mode and the watch on
// stops are set again; in the background the terminal is left to the shell,
// its keys unread, until a later continue.
void resume_terminal(Terminal& terminal);

// The file descriptor to watch for typed keys, or -1 when none is read.
int terminal_key_fd(const Terminal& terminal);

// Reads what has been typed, without waiting, and queues the presses. A lone
// ESC becomes Esc once no more bytes have followed it for a moment.
void read_terminal_keys(Terminal& terminal, MonotonicTime now, std::deque<KeyPress>& queue);

// When a pending ESC is to be taken as Esc, if one is pending.
std::optional<MonotonicTime> terminal_escape_deadline(const Terminal& terminal);

// Writes all of bytes, through interruptions and partial writes; gives up on an error.
void write_all(int fd, std::string_view bytes);

}  // namespace quombel
