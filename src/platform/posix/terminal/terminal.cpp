/*
 * Turns the bytes of a terminal on standard input into queued key presses, and puts its settings
 * back at the end. describe_terminal comes first, since take_terminal does nothing unless
 * stdin_tty is set. While the terminal is raw, read_terminal_keys feeds what has arrived to the
 * parser kept in Terminal; raw, gone and paused together decide whether the terminal may be read.
 */
#include "platform/posix/terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <vector>

#include "platform/posix/terminal/terminfo_keys.h"

namespace quombel {

namespace {

constexpr std::chrono::milliseconds kEscapeWait{kEscapeWaitMilliseconds};

void open_missing_standard_files() {
  // Goes upwards because open gives the lowest free number: with 0 in use and 1 closed it returns
  // 1 itself, and no dup2 is needed. A number left closed would go to some later file, which would
  // then receive the program's output.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
}

termios raw_settings(const termios& saved) {
  termios raw = saved;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  // Without ISIG, Ctrl+C arrives as byte 3 instead of raising SIGINT; without ICANON, bytes come
  // before Enter is pressed.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // Reads answer at once with what is there; poll does the waiting.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace

Terminal describe_terminal() {
  open_missing_standard_files();
  Terminal terminal;
  terminal.stdin_tty = isatty(STDIN_FILENO) == 1;
  terminal.stdout_tty = isatty(STDOUT_FILENO) == 1;
  return terminal;
}

void take_terminal(Terminal& terminal) {
  if (!terminal.stdin_tty || terminal.raw) return;
  if (tcgetattr(STDIN_FILENO, &terminal.saved) != 0) return;
  terminal.keys = terminfo_key_map(STDIN_FILENO);
  // What the user's terminal sends for Backspace, whatever its description says.
  const cc_t erase = terminal.saved.c_cc[VERASE];
  terminal.keys.erase = erase == _POSIX_VDISABLE ? 0 : erase;
  for (KeySequence& sequence : fallback_key_sequences()) {
    terminal.keys.sequences.push_back(std::move(sequence));
  }
  const termios raw = raw_settings(terminal.saved);
  // Armed before the settings change, so that the terminal is never raw without it.
  arm_terminal_rescue(terminal.rescue, terminal.saved);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
    disarm_terminal_rescue(terminal.rescue);
    return;
  }
  terminal.raw = true;
  terminal.paused = false;
}

void give_back_terminal(Terminal& terminal) {
  if (!terminal.raw) return;
  if (raw_settings_in_force()) set_terminal_settings(terminal.saved);
  disarm_terminal_rescue(terminal.rescue);
  terminal.raw = false;
  terminal.paused = false;
}

void resume_terminal(Terminal& terminal) {
  if (!terminal.raw) return;
  // A terminal that is read but is not the controlling one has no foreground
  // to be kept out of (tcgetpgrp fails): it is the program's still.
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  // With group 500 in front and this process in group 620, the terminal is paused. Changing its
  // settings from the background would raise SIGTTOU, which by default stops the process.
  terminal.paused = foreground >= 0 && foreground != getpgrp();
  if (terminal.paused) return;
  rearm_terminal_rescue(terminal.rescue);
  const termios raw = raw_settings(terminal.saved);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

int terminal_key_fd(const Terminal& terminal) {
  return terminal.raw && !terminal.gone && !terminal.paused ? STDIN_FILENO : -1;
}

namespace {

// Reads what is there without waiting; false once the terminal has hung up or failed.
bool read_available(Terminal& terminal, std::vector<KeyPress>& presses, MonotonicTime now) {
  for (;;) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&fd, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return true;
    if ((fd.revents & POLLIN) == 0) return false;  // hung up or broken, nothing to read
    char bytes[256];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && errno == EAGAIN) return true;
    // With VMIN 0 an empty read could just mean no input, but poll has reported some, so 0 here
    // means a hang-up.
    if (count <= 0) return false;
    feed_terminal_bytes(terminal.parser, terminal.keys,
                        std::string_view(bytes, static_cast<std::size_t>(count)), presses);
    terminal.last_byte = now;
    // A full buffer may have left more behind: 300 waiting bytes take two reads, 256 and then 44.
    if (static_cast<std::size_t>(count) < sizeof bytes) return true;
  }
}

}  // namespace

void read_terminal_keys(Terminal& terminal, MonotonicTime now, std::deque<KeyPress>& queue) {
  std::vector<KeyPress> presses;
  if (terminal_key_fd(terminal) >= 0 && !read_available(terminal, presses, now)) {
    terminal.gone = true;
  }
  // A lone Esc byte may be the key or the start of a sequence, and only silence after it tells.
  // This also runs once the terminal is gone.
  if (terminal_keys_pending(terminal.parser) && now - terminal.last_byte >= kEscapeWait) {
    flush_terminal_keys(terminal.parser, terminal.keys, presses);
  }
  queue.insert(queue.end(), presses.begin(), presses.end());
}

std::optional<MonotonicTime> terminal_escape_deadline(const Terminal& terminal) {
  if (!terminal_keys_pending(terminal.parser)) return std::nullopt;
  // The same sum that read_terminal_keys tests, so a wait ending here finds the flush due.
  return terminal.last_byte + kEscapeWait;
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // A write may take only part, say 100 of 300 bytes; the next round sends the other 200.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace quombel
