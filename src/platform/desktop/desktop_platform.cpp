#include "platform/desktop/desktop_platform.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "platform/desktop/bell.h"
#include "platform/desktop/event_bridge.h"
#include "platform/desktop/signals.h"
#include "platform/desktop/terminal.h"
#include "platform/desktop/window.h"
#include "platform/font/console_font.h"

namespace quombel {

namespace {

// Keys are gathered from the window and the terminal no more often than this.
constexpr std::chrono::milliseconds kGatherPeriod{1};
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

class DesktopPlatform : public Platform {
 public:
  DesktopPlatform() : terminal_(describe_terminal()) { open_wake_pipe(signals_); }
  ~DesktopPlatform() override {
    shut_down();
    close_wake_pipe(signals_);
  }
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  bool stdin_is_console() override { return terminal_.stdin_tty; }
  bool stdout_is_console() override { return terminal_.stdout_tty; }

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
    if (!open_window(window_, source, reason)) return false;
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
    gather_when_due();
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
    if (terminal_.stdin_tty) return -1;  // the console is read as keys
    for (;;) {
      if (input_next_ < input_.size()) {
        // Bytes read ahead count for nothing once the program is to end.
        gather_when_due();
        if (outside_request()) return -1;
        return static_cast<unsigned char>(input_[input_next_++]);
      }
      if (input_ended_) return -1;
      gather(now());
      if (outside_request()) return -1;
      if (input_ready()) {
        fill_input();
        continue;
      }
      block(std::nullopt, true, Refresh::at_once);
    }
  }

  void write_stdout(std::string_view bytes) override { write_all(STDOUT_FILENO, bytes); }
  void write_stderr(std::string_view bytes) override { write_all(STDERR_FILENO, bytes); }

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
  }

  // Gathers and shows a changed picture, each no more often than its period.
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
    const int input = watch_input && !input_ended_ ? STDIN_FILENO : -1;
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

  bool input_ready() {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    return poll(&fd, 1, 0) == 1;
  }

  void fill_input() {
    input_.resize(4096);
    input_next_ = 0;
    for (;;) {
      const ssize_t count = read(STDIN_FILENO, input_.data(), input_.size());
      if (count < 0 && errno == EINTR) continue;
      if (count < 0 && errno == EAGAIN) {
        input_.clear();
        return;
      }
      if (count <= 0) {
        input_.clear();
        input_ended_ = true;
        return;
      }
      input_.resize(static_cast<std::size_t>(count));
      return;
    }
  }

  void shut_down() {
    close_display();
    close_bell(bell_);
    restore_console();
    if (SDL_WasInit(0) != 0) SDL_Quit();
  }

  Terminal terminal_;
  SignalWatch signals_;
  Window window_;
  EventBridge bridge_;
  Bell bell_;
  std::deque<KeyPress> keys_;
  MonotonicTime last_gather_{};
  std::vector<char> input_;
  std::size_t input_next_ = 0;
  bool input_ended_ = false;
};

}  // namespace

std::unique_ptr<Platform> make_desktop_platform() {
  return std::make_unique<DesktopPlatform>();
}

}  // namespace quombel
