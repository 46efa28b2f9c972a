#include "platform/win32/win32_platform.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/runtime/runtime_platform.h"
#include "platform/win32/console_signals.h"
#include "platform/win32/embedded_font.h"
#include "platform/win32/handle_write.h"
#include "platform/win32/stdin_reader.h"

namespace quombel {

namespace {

constexpr DWORD kLongestBlockMilliseconds = 60'000;
// Timed waits up to this long sleep without watching the message queue.
constexpr std::chrono::milliseconds kLongestUnwatchedWait{20};
constexpr std::size_t kLongestSaverWords = 1000;

// A pipe, a file or a device other than the console (NUL); the console, or
// no handle at all, is the console.
bool is_redirected(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(handle);
  DWORD mode = 0;
  if (type == FILE_TYPE_CHAR) return GetConsoleMode(handle, &mode) == 0;
  return type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK;
}

DWORD milliseconds_until(std::optional<MonotonicTime> deadline, MonotonicTime now) {
  if (!deadline) return INFINITE;
  if (*deadline <= now) return 0;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count();
  return static_cast<DWORD>(std::min<long long>(left, kLongestBlockMilliseconds));
}

class Win32Platform : public RuntimePlatform {
 public:
  Win32Platform(const WindowPlacement& place, std::unique_ptr<Win32Recorder> recording)
      // Under Wine every look at the message queue is a call to its server, so
      // the waits look only when there may be something: after a wait that a
      // message, standard input or a console request ended, and at their start
      // unless the last look was less than kGatherPeriod ago. A message that
      // came meanwhile ends the next wait at once (MWMO_INPUTAVAILABLE).
      : RuntimePlatform(RuntimeWays{.saver = is_screen_saver(place), .fresh_for = kGatherPeriod}),
        place_(place),
        saver_(is_screen_saver(place)),
        stdin_piped_(!saver_ && is_redirected(GetStdHandle(STD_INPUT_HANDLE))),
        stdout_piped_(!saver_ && is_redirected(GetStdHandle(STD_OUTPUT_HANDLE))),
        recording_(std::move(recording)) {
    window_.recording = recording_.get();
  }
  ~Win32Platform() override { shut_down(); }

  bool answers_come_as_keys() override { return !stdin_piped_; }
  bool text_goes_to_screen() override { return !stdout_piped_; }

  void take_console() override { watch_console_signals(); }
  void restore_console() override { stop_watching_console_signals(); }

  // A program of the windowing subsystem has no text screen of its own.
  void blank_text_screen() override {}
  void restore_text_screen() override {}

  bool open_display(const DisplaySource& source, std::string& reason) override {
    if (!open_window(window_, source, place_, runtime_.keys, reason)) return false;
    runtime_.revision = source.revision;
    return true;
  }
  void close_display() override {
    runtime_.revision = nullptr;
    close_window(window_);
  }

  bool load_font(Font& font, std::string& reason) override {
    return load_embedded_font(font, reason);
  }

  bool close_requested() override { return window_.close_requested; }
  int termination_signal() override { return console_signal(); }

  void ring_bell() override { MessageBeep(MB_OK); }

  int read_stdin_byte() override {
    if (!stdin_piped_) return -1;  // the console is read as keys
    if (!input_.started) start_stdin_reader(input_, GetStdHandle(STD_INPUT_HANDLE));
    return quombel::read_stdin_byte(runtime_);
  }

  void write_stdout(std::string_view bytes) override {
    keep_for_saver_end(bytes);
    write_all(GetStdHandle(STD_OUTPUT_HANDLE), bytes);
  }
  void write_stderr(std::string_view bytes) override {
    keep_for_saver_end(bytes);
    write_all(GetStdHandle(STD_ERROR_HANDLE), bytes);
  }

  TimeOfDay time_of_day() override {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return TimeOfDay{local.wHour, local.wMinute, std::min<int>(local.wSecond, 59),
                     local.wMilliseconds / 10};
  }

  MonotonicTime now() override { return std::chrono::steady_clock::now(); }

  [[noreturn]] void end_process(int status) override {
    shut_down();
    // No one sees a screen saver's standard streams: a stop it could not
    // avoid is told in a box, once its window is gone.
    if (place_.kind == WindowKind::saver && status != 0 && !saver_said_.empty()) {
      const std::wstring text(saver_said_.begin(), saver_said_.end());
      MessageBoxW(nullptr, text.c_str(), L"quombel", MB_OK | MB_ICONERROR | MB_TOPMOST);
    }
    std::fflush(stdout);
    std::fflush(stderr);
    // Also ends the thread that may be blocked reading standard input.
    ExitProcess(static_cast<UINT>(status));
  }

 private:
  void gather_input(MonotonicTime, std::deque<KeyPress>&) override {
    // The window's procedure queues the keys as it takes the messages.
    if (window_is_open(window_) || place_.kind == WindowKind::preview) {
      take_window_messages(window_);
    }
  }

  void present_frame(MonotonicTime time, Refresh refresh) override {
    refresh_window(window_, time, refresh);
  }
  std::optional<MonotonicTime> next_frame() override { return window_refresh_due(window_); }

  // Waits until a message, standard input or a console request may have
  // come, or until the deadline.
  Woke block(const Block& what) override {
    const bool watch_input = what.kind == BlockKind::standard_input;
    const DWORD wait = milliseconds_until(what.deadline, now());
    if (wait == 0) return Woke::time_ran_out;
    if (wait <= kLongestUnwatchedWait.count() && !watch_input) {
      // Under Wine a wait that watches the queue is a round of calls to its
      // server, and the main loop makes a short one each pass: a short wait
      // only sleeps, which Wine leaves to the kernel, and whatever came
      // meanwhile is taken at the next look, a pass later.
      Sleep(wait);
      return Woke::time_ran_out;
    }
    HANDLE handles[2];
    DWORD count = 0;
    handles[count++] = console_signal_event();
    if (watch_input && input_.ready != nullptr) handles[count++] = input_.ready;
    const bool woke = MsgWaitForMultipleObjectsEx(count, handles, wait, QS_ALLINPUT,
                                                  MWMO_INPUTAVAILABLE) != WAIT_TIMEOUT;
    // A wait that ran out found the queue empty to its end: as good as a look.
    return woke ? Woke::something_came : Woke::found_nothing;
  }

  int stdin_byte_ahead() override {
    bool ended = false;
    const int byte = take_stdin_byte(input_, ended);
    if (byte >= 0) return byte;
    return ended ? -2 : -1;
  }

  void keep_for_saver_end(std::string_view bytes) {
    if (place_.kind != WindowKind::saver || saver_said_.size() > kLongestSaverWords) return;
    for (const char c : bytes) {
      if (c != '\r') saver_said_.push_back(c);
    }
  }

  void shut_down() {
    close_display();
    // A recording that stopped with its last frames says so as the run ends.
    if (recording_ && finish_recorder(*recording_, now())) {
      write_all(GetStdHandle(STD_ERROR_HANDLE), recording_->queue.stop_line + "\n");
    }
    restore_console();
  }

  WindowPlacement place_;
  bool saver_ = false;
  bool stdin_piped_ = false;
  bool stdout_piped_ = false;
  std::unique_ptr<Win32Recorder> recording_;
  Win32Window window_;
  StdinReader input_;
  std::string saver_said_;  // what a screen saver wrote, for the box at its end
};

}  // namespace

std::unique_ptr<Platform> make_win32_platform(const WindowPlacement& place,
                                              std::unique_ptr<Win32Recorder> recording) {
  return std::make_unique<Win32Platform>(place, std::move(recording));
}

}  // namespace quombel
