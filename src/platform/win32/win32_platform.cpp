#include "platform/win32/win32_platform.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "platform/win32/console_signals.h"
#include "platform/win32/embedded_font.h"
#include "platform/win32/handle_write.h"
#include "platform/win32/stdin_reader.h"

namespace quombel {

namespace {

// As on the desktop: peek_key and the handing out of bytes read ahead take
// the window's messages at most once in this period.
constexpr std::chrono::milliseconds kGatherPeriod{1};
constexpr DWORD kLongestBlockMilliseconds = 60'000;
// Timed waits up to this long sleep without watching the message queue.
constexpr std::chrono::milliseconds kLongestUnwatchedWait{20};

// A pipe or a file; anything else (a console, or no handle at all) is the console.
bool is_redirected(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(handle);
  return type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK;
}

DWORD milliseconds_until(std::optional<MonotonicTime> deadline, MonotonicTime now) {
  if (!deadline) return INFINITE;
  if (*deadline <= now) return 0;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count();
  return static_cast<DWORD>(std::min<long long>(left, kLongestBlockMilliseconds));
}

std::optional<MonotonicTime> earlier(std::optional<MonotonicTime> a,
                                     std::optional<MonotonicTime> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

class Win32Platform : public Platform {
 public:
  explicit Win32Platform(const WindowPlace& place)
      : place_(place),
        saver_(place.mode == WindowMode::saver || place.mode == WindowMode::preview),
        stdin_piped_(!saver_ && is_redirected(GetStdHandle(STD_INPUT_HANDLE))),
        stdout_piped_(!saver_ && is_redirected(GetStdHandle(STD_OUTPUT_HANDLE))) {}
  ~Win32Platform() override { shut_down(); }
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  bool stdin_is_console() override { return !stdin_piped_; }
  bool stdout_is_console() override { return !stdout_piped_; }
  bool console_attended() override { return !saver_; }

  void take_console() override { watch_console_signals(); }
  void restore_console() override { stop_watching_console_signals(); }

  // A program of the windowing subsystem has no text screen of its own.
  void blank_text_screen() override {}
  void restore_text_screen() override {}

  bool open_display(const DisplaySource& source, std::string& reason) override {
    return open_window(window_, source, place_, keys_, reason);
  }
  void close_display() override { close_window(window_); }

  bool load_font(Font& font, std::string& reason) override {
    return load_embedded_font(font, reason);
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
    gather_unless_fresh();
    while (keys_.empty() && !outside_request()) {
      if (block(std::nullopt, false, Refresh::at_once)) gather();
    }
  }

  void discard_keys() override {
    gather();
    keys_.clear();
  }

  bool close_requested() override { return window_.close_requested; }
  int termination_signal() override { return console_signal(); }

  void ring_bell() override { MessageBeep(MB_OK); }

  int read_stdin_byte() override {
    if (!stdin_piped_) return -1;  // the console is read as keys
    if (!input_.started) start_stdin_reader(input_, GetStdHandle(STD_INPUT_HANDLE));
    for (bool woke = false;;) {
      bool ended = false;
      const int byte = take_stdin_byte(input_, ended);
      if (byte >= 0) {
        // Bytes read ahead count for nothing once the program is to end.
        gather_when_due();
        return outside_request() ? -1 : byte;
      }
      if (ended) return -1;
      if (woke) {
        gather();
      } else {
        gather_unless_fresh();
      }
      if (outside_request()) return -1;
      woke = block(std::nullopt, true, Refresh::at_once);
    }
  }

  void write_stdout(std::string_view bytes) override {
    write_all(GetStdHandle(STD_OUTPUT_HANDLE), bytes);
  }
  void write_stderr(std::string_view bytes) override {
    write_all(GetStdHandle(STD_ERROR_HANDLE), bytes);
  }

  // The window is never lost under the program here, so the stop always
  // writes its line itself.
  void keep_stop_line(std::string_view) override {}

  TimeOfDay time_of_day() override {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return TimeOfDay{local.wHour, local.wMinute, std::min<int>(local.wSecond, 59),
                     local.wMilliseconds / 10};
  }

  MonotonicTime now() override { return std::chrono::steady_clock::now(); }

  void wait_until(MonotonicTime deadline) override {
    gather_unless_fresh();
    while (keys_.empty() && !outside_request() && now() < deadline) {
      if (block(deadline, false, Refresh::when_due)) gather();
    }
  }

  void pause_until(MonotonicTime deadline) override {
    gather_unless_fresh();
    while (!outside_request() && now() < deadline) {
      if (block(deadline, false, Refresh::when_due)) gather();
    }
  }

  [[noreturn]] void end_process(int status) override {
    shut_down();
    std::fflush(stdout);
    std::fflush(stderr);
    // Also ends the thread that may be blocked reading standard input.
    ExitProcess(static_cast<UINT>(status));
  }

 private:
  bool outside_request() { return close_requested() || termination_signal() != 0; }

  void gather() {
    last_gather_ = now();
    if (window_is_open(window_) || place_.mode == WindowMode::preview) {
      take_window_messages(window_);
    }
    if (saver_) keys_.clear();  // the saver's keys end it; they are no answers
  }

  // Under Wine every look at the message queue is a call to its server, so
  // the waits look only when there may be something: after a wait that a
  // message, standard input or a console request ended, and at their start
  // unless the last look was less than kGatherPeriod ago. A message that
  // came meanwhile ends the next wait at once (MWMO_INPUTAVAILABLE).
  void gather_unless_fresh() {
    if (now() - last_gather_ >= kGatherPeriod) gather();
  }

  void gather_when_due() {
    const MonotonicTime time = now();
    if (time - last_gather_ < kGatherPeriod) return;
    gather();
    refresh_window(window_, time, Refresh::when_due);
  }

  // Waits until a message, standard input or a console request may have
  // come, or until the deadline; the picture is brought up to date before,
  // as on the desktop.
  // False when only the time ran out.
  bool block(std::optional<MonotonicTime> deadline, bool watch_input, Refresh refresh) {
    refresh_window(window_, now(), refresh);
    deadline = earlier(deadline, window_refresh_due(window_));
    const DWORD wait = milliseconds_until(deadline, now());
    if (wait == 0) return false;
    if (wait <= kLongestUnwatchedWait.count() && !watch_input) {
      // Under Wine a wait that watches the queue is a round of calls to its
      // server, and the main loop makes a short one each pass: a short wait
      // only sleeps, which Wine leaves to the kernel, and whatever came
      // meanwhile is taken at the next look, a pass later.
      Sleep(wait);
      return false;
    }
    HANDLE handles[2];
    DWORD count = 0;
    handles[count++] = console_signal_event();
    if (watch_input && input_.ready != nullptr) handles[count++] = input_.ready;
    const bool woke = MsgWaitForMultipleObjectsEx(count, handles, wait, QS_ALLINPUT,
                                                  MWMO_INPUTAVAILABLE) != WAIT_TIMEOUT;
    // A wait that ran out found the queue empty to its end: as good as a look.
    if (!woke) last_gather_ = now();
    return woke;
  }

  void shut_down() {
    close_display();
    restore_console();
  }

  WindowPlace place_;
  bool saver_ = false;
  bool stdin_piped_ = false;
  bool stdout_piped_ = false;
  Window window_;
  std::deque<KeyPress> keys_;
  MonotonicTime last_gather_{};
  StdinReader input_;
};

}  // namespace

std::unique_ptr<Platform> make_win32_platform(const WindowPlace& place) {
  return std::make_unique<Win32Platform>(place);
}

}  // namespace quombel
