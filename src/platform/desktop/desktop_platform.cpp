#include "platform/desktop/desktop_platform.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/desktop/event_bridge.h"
#include "platform/desktop/window/bell.h"
#include "platform/desktop/window/display_connection.h"
#include "platform/desktop/window/window.h"
#include "platform/font_files/font_files.h"
#include "platform/posix/process/sanitizer.h"
#include "platform/posix/process/signals.h"
#include "platform/posix/terminal/stdin_buffer.h"
#include "platform/posix/terminal/terminal.h"

namespace quombel {

namespace {

// peek_key, and the handing out of standard input read ahead, which the
// drawing may call in a tight loop, gather from the window and the terminal
// at most once in this period. The waits and discard_keys gather every time.
constexpr std::chrono::milliseconds kGatherPeriod{1};
// Reading the clock costs about half as much as a quiet pass of the main
// loop, so those calls skip it while the picture stays as it was: up to this
// many in a row, each after a pass that drew nothing, go by on the last
// reading, and a call after a pass that drew anything reads it at once. The
// passes that draw nothing are the cheap ones (the dearest, a circle whose
// every point misses, takes well under a millisecond), so the gathering
// stays near its period.
constexpr int kPeeksPerClockReading = 32;
// The longest single block; a longer wait is made of several.
constexpr int kLongestBlockMilliseconds = 60'000;
constexpr std::string_view kClearTextScreen = "\x1b[H\x1b[2J";

int milliseconds_until(std::optional<MonotonicTime> deadline, MonotonicTime now) {
  if (!deadline) return -1;
  if (*deadline <= now) return 0;
  // Rounded up: waking a little late is harmless, waking early only costs another round.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count();
  return static_cast<int>(std::min<long long>(left, kLongestBlockMilliseconds));
}

std::optional<MonotonicTime> earlier(std::optional<MonotonicTime> a,
                                     std::optional<MonotonicTime> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// A screen saver neither reads nor writes the terminal it may have been
// started from: that is the user's own.
Terminal terminal_for(bool saver) {
  Terminal terminal = describe_terminal();
  if (saver) {
    terminal.stdin_tty = false;
    terminal.stdout_tty = false;
  }
  return terminal;
}

class DesktopPlatform : public Platform {
 public:
  DesktopPlatform(const WindowPlacement& placement, std::unique_ptr<GifRecording> recording)
      : placement_(placement),
        saver_(placement.kind == WindowKind::foreign),
        terminal_(terminal_for(saver_)),
        recording_(std::move(recording)) {
    open_wake_pipe(signals_);
    window_.recording = recording_.get();
  }
  ~DesktopPlatform() override {
    shut_down();
    close_wake_pipe(signals_);
  }
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  bool stdin_is_console() override { return saver_ || terminal_.stdin_tty; }
  bool stdout_is_console() override { return saver_ || terminal_.stdout_tty; }
  bool console_attended() override { return !saver_; }

  void take_console() override {
    install_signal_handlers(signals_);
    take_terminal(terminal_);
  }

  void restore_console() override {
    give_back_terminal(terminal_);
    remove_signal_handlers(signals_);
  }

  void blank_text_screen() override { clear_text_screen(); }
  void restore_text_screen() override { clear_text_screen(); }

  bool open_display(const DisplaySource& source, std::string& reason) override {
    if (!open_window(window_, source, reason, placement_)) return false;
    if (!start_event_bridge(bridge_)) {
      close_window(window_);
      reason = "cannot open a window: no thread to watch the terminal with";
      return false;
    }
    return true;
  }

  void close_display() override {
    stop_event_bridge(bridge_);
    close_window(window_);
  }

  bool load_font(Font& font, std::string& reason) override {
    return load_console_font(font, reason);
  }

  std::optional<KeyPress> peek_key() override {
    gather_when_due_in_loop();
    if (keys_.empty()) return std::nullopt;
    return keys_.front();
  }

  void pop_key() override {
    if (!keys_.empty()) keys_.pop_front();
  }

  void wait_key() override {
    for (;;) {
      gather(now());
      if (!keys_.empty() || outside_request()) return;
      block(std::nullopt, false, Refresh::at_once);
    }
  }

  void discard_keys() override {
    gather(now());  // what has been typed already goes too
    keys_.clear();
  }

  bool close_requested() override { return window_.close_requested; }
  int termination_signal() override { return received_termination_signal(); }

  void ring_bell() override { ring(bell_); }

  int read_stdin_byte() override {
    if (saver_ || terminal_.stdin_tty) return -1;  // the console is read as keys
    for (;;) {
      if (stdin_byte_waiting(input_)) {
        // Bytes read ahead count for nothing once the program is to end.
        gather_when_due_in_loop();
        if (outside_request()) return -1;
        return take_stdin_byte(input_);
      }
      if (input_.ended) return -1;
      gather(now());
      if (outside_request()) return -1;
      if (stdin_readable(STDIN_FILENO)) {
        fill_stdin_buffer(input_, STDIN_FILENO);
        continue;
      }
      block(std::nullopt, true, Refresh::at_once);
    }
  }

  void write_stdout(std::string_view bytes) override { write_all(STDOUT_FILENO, bytes); }
  void write_stderr(std::string_view bytes) override { write_all(STDERR_FILENO, bytes); }
  void keep_stop_line(std::string_view line) override { keep_line_for_lost_display(line); }

  TimeOfDay time_of_day() override {
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    tm local{};
    localtime_r(&wall.tv_sec, &local);
    return TimeOfDay{local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                     static_cast<int>(wall.tv_nsec / 10'000'000)};
  }

  MonotonicTime now() override { return std::chrono::steady_clock::now(); }

  void wait_until(MonotonicTime deadline) override {
    for (;;) {
      gather(now());
      if (!keys_.empty() || outside_request() || now() >= deadline) return;
      block(deadline, false, Refresh::when_due);
    }
  }

  void pause_until(MonotonicTime deadline) override {
    for (;;) {
      gather(now());
      if (outside_request() || now() >= deadline) return;
      block(deadline, false, Refresh::when_due);
    }
  }

  [[noreturn]] void end_process(int status) override {
    shut_down();
    std::fflush(stdout);
    std::fflush(stderr);
    check_for_leaks();  // _Exit skips the check a sanitizer build makes at exit
    std::_Exit(status);
  }

 private:
  bool outside_request() { return close_requested() || termination_signal() != 0; }

  void clear_text_screen() {
    if (terminal_.stdout_tty) write_all(STDOUT_FILENO, kClearTextScreen);
  }

  // Takes in what the window and the terminal have delivered, without waiting.
  void gather(MonotonicTime time) {
    last_gather_ = time;
    if (window_is_open(window_)) {
      SDL_Event event;
      while (SDL_PollEvent(&event) == 1) take_event(event);
      finish_window_events(window_, keys_);
    }
    if (take_continue_signal()) {
      drain_wake_pipe(signals_);
      resume_terminal(terminal_);
    }
    if (termination_signal() != 0) drain_wake_pipe(signals_);
    read_terminal_keys(terminal_, time, keys_);
    if (saver_) keys_.clear();  // a key that reaches the saver's window is not ours
  }

  // gather_when_due for the calls the main loop makes on every pass: the
  // clock is left unread while the picture stays as the last call saw it, up
  // to kPeeksPerClockReading calls in a row.
  void gather_when_due_in_loop() {
    if (window_is_open(window_)) {
      const std::uint32_t revision = *window_.source.revision;
      const bool unchanged = revision == peeked_revision_;
      peeked_revision_ = revision;
      if (unchanged && ++peeks_unread_ < kPeeksPerClockReading) return;
    }
    peeks_unread_ = 0;
    gather_when_due();
  }

  // Gathers, and shows a changed picture when one is due, unless the last
  // gathering was less than kGatherPeriod ago.
  void gather_when_due() {
    const MonotonicTime time = now();
    if (time - last_gather_ < kGatherPeriod) return;
    gather(time);
    refresh_window(window_, time, Refresh::when_due);
  }

  void take_event(const SDL_Event& event) {
    if (is_bridge_event(bridge_, event)) return;  // it only woke the wait
    handle_window_event(window_, event, keys_);
  }

  // Waits until something may have arrived (a window event, a typed byte,
  // standard input, a signal) or until the deadline, whichever is first.
  // The picture is brought up to date before: at once before a wait for the
  // user, who is to see what is asked; at the frame pace in a timed wait, which
  // then also ends when a changed picture is next due to be shown.
  void block(std::optional<MonotonicTime> deadline, bool watch_input, Refresh refresh) {
    refresh_window(window_, now(), refresh);
    deadline = earlier(deadline, window_refresh_due(window_));
    // The clock is read again: the refresh took time off the wait.
    const MonotonicTime time = now();
    const int wait =
        milliseconds_until(earlier(deadline, terminal_escape_deadline(terminal_)), time);
    if (wait == 0) return;
    const int input = watch_input && !input_.ended ? STDIN_FILENO : -1;
    const int keys = terminal_key_fd(terminal_);
    if (window_is_open(window_)) {
      arm_event_bridge(bridge_, BridgeWatch{keys, input, signals_.wake_read});
      SDL_Event event;
      const int got = wait < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, wait);
      if (got == 1) take_event(event);
      return;
    }
    pollfd fds[3];
    nfds_t count = 0;
    for (const int fd : {keys, input, signals_.wake_read}) {
      if (fd >= 0) fds[count++] = pollfd{fd, POLLIN, 0};
    }
    poll(fds, count, wait);
  }

  void shut_down() {
    close_display();
    if (recording_) finish_recording(*recording_, now());
    close_bell(bell_);
    restore_console();
    if (SDL_WasInit(0) != 0) SDL_Quit();
  }

  WindowPlacement placement_;
  bool saver_ = false;
  Terminal terminal_;
  std::unique_ptr<GifRecording> recording_;
  SignalWatch signals_;
  Window window_;
  EventBridge bridge_;
  Bell bell_;
  std::deque<KeyPress> keys_;
  MonotonicTime last_gather_{};
  std::uint32_t peeked_revision_ = 0;
  int peeks_unread_ = 0;
  StdinBuffer input_;
};

}  // namespace

std::unique_ptr<Platform> make_desktop_platform(const WindowPlacement& placement,
                                                std::unique_ptr<GifRecording> recording) {
  return std::make_unique<DesktopPlatform>(placement, std::move(recording));
}

}  // namespace quombel
