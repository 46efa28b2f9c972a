/*
 * Joins the terminal, a window (SDL's or the own Wayland one), standard input and signals behind
 * the hooks of RuntimePlatform. open_display picks the window; gather_input then collects keys
 * without waiting, present_frame refreshes the picture, and block sleeps until a source or a
 * deadline ends the wait. Both window objects exist throughout, so the steps ask which one is
 * open. The signal pipe is opened with the object and outlasts the handlers; shut_down undoes the
 * rest, called by the destructor or by end_process.
 */
#include "platform/desktop/desktop_platform.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/desktop/event_bridge.h"
#include "platform/desktop/window/bell.h"
#include "platform/desktop/window/display_connection.h"
#include "platform/desktop/window/window.h"
#include "platform/desktop/window_system.h"
#include "platform/font_files/font_files.h"
#include "platform/posix/process/sanitizer.h"
#include "platform/posix/process/signals.h"
#include "platform/posix/terminal/stdin_buffer.h"
#include "platform/posix/terminal/terminal.h"
#include "platform/runtime/runtime_platform.h"
#include "platform/wayland/wayland_window.h"

namespace quombel {

namespace {

// The longest single block; a longer wait is made of several.
constexpr int kLongestBlockMilliseconds = 60'000;
// Moves the cursor to the top left, then erases the screen.
constexpr std::string_view kClearTextScreen = "\x1b[H\x1b[2J";

// Turns a deadline into a timeout as poll takes it: -1 for no limit, 0 when the time has come.
// With 1.2 ms left the result is 2, with 90 seconds left 60000, and the caller has to come round
// again for the remainder.
int milliseconds_until(std::optional<MonotonicTime> deadline, MonotonicTime now) {
  if (!deadline) return -1;
  if (*deadline <= now) return 0;
  // Rounded up: waking a little late is harmless, waking early only costs another round.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count();
  // The limit is applied in long long, before the narrowing, so a distant deadline cannot overflow
  // the int.
  return static_cast<int>(std::min<long long>(left, kLongestBlockMilliseconds));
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

class DesktopPlatform : public RuntimePlatform {
 public:
  // The base is built before saver_ exists, so it works the answer out from the placement itself.
  // terminal_ does read saver_, which must therefore stay declared ahead of it. The windows get
  // only a plain pointer to the recorder; recording_ keeps the ownership.
  DesktopPlatform(const WindowPlacement& placement, std::unique_ptr<Recorder> recording)
      : RuntimePlatform(RuntimeWays{.saver = is_screen_saver(placement)}),
        placement_(placement),
        saver_(is_screen_saver(placement)),
        terminal_(terminal_for(saver_)),
        recording_(std::move(recording)) {
    open_wake_pipe(signals_);
    window_.recording = recording_.get();
    wayland_.recording = recording_.get();
  }
  // The pipe is closed last, after shut_down has removed the signal handlers that were installed
  // with it.
  ~DesktopPlatform() override {
    shut_down();
    close_wake_pipe(signals_);
  }

  // A saver answers true here although terminal_for cleared its terminal flags. TypedAnswers
  // therefore hands its prepared answers out as keys, and standard input is left alone.
  bool answers_come_as_keys() override { return saver_ || terminal_.stdin_tty; }
  bool text_goes_to_screen() override { return saver_ || terminal_.stdout_tty; }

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

  // Tries the Wayland window first where the session calls for it, and goes on to SDL only if
  // try_sdl_after_wayland agrees; otherwise the reason from the Wayland attempt stands. The
  // revision is set only once a window is fully open.
  bool open_display(const DisplaySource& source, std::string& reason) override {
    const SessionFacts facts = session_facts();
    if (saver_needs_x_display(facts)) {
      reason = saver_needs_x_reason(placement_.host, "wayland");
      return false;
    }
    if (choose_window_system(facts) == WindowSystem::wayland) {
      if (open_wayland_window(wayland_, source, placement_.kind, reason)) {
        watch_wayland_connection();
        finish_on_lost_display(recording_.get());
        runtime_.revision = source.revision;
        return true;
      }
      if (!try_sdl_after_wayland(facts)) return false;
    }
    if (!open_window(window_, source, reason, placement_)) return false;
    // Without the bridge SDL's wait would not notice the terminal or signals, so a failure here
    // closes the window again and the whole opening fails.
    if (!start_event_bridge(bridge_)) {
      close_window(window_);
      reason = "cannot open a window: no thread to watch the terminal with";
      return false;
    }
    runtime_.revision = source.revision;
    return true;
  }

  // Closes both kinds of window without asking which was opened, because shut_down also comes here
  // when none was. The bridge stops before the SDL window that its events serve goes away.
  void close_display() override {
    runtime_.revision = nullptr;
    stop_event_bridge(bridge_);
    close_window(window_);
    close_wayland_window(wayland_);
  }

  bool load_font(Font& font, std::string& reason) override {
    return load_console_font(font, reason);
  }

  bool close_requested() override { return window_.close_requested || wayland_.close_requested; }
  int termination_signal() override { return received_termination_signal(); }

  void ring_bell() override { ring(bell_); }

  int read_stdin_byte() override {
    if (saver_ || terminal_.stdin_tty) return -1;  // the console is read as keys
    return quombel::read_stdin_byte(runtime_);
  }

  void write_stdout(std::string_view bytes) override { write_all(STDOUT_FILENO, bytes); }
  void write_stderr(std::string_view bytes) override { write_all(STDERR_FILENO, bytes); }
  void keep_last_words(std::string_view line) override { keep_line_for_lost_display(line); }

  TimeOfDay time_of_day() override {
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    tm local{};
    localtime_r(&wall.tv_sec, &local);
    // A leap second can give tm_sec 60, which is held to 59. Nanoseconds become hundredths:
    // 690,000,000 / 10,000,000 = 69.
    return TimeOfDay{local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                     static_cast<int>(wall.tv_nsec / 10'000'000)};
  }

  MonotonicTime now() override { return std::chrono::steady_clock::now(); }

  // _Exit runs no destructors and flushes no streams, so the shutdown and both flushes have to be
  // done by hand first.
  [[noreturn]] void end_process(int status) override {
    shut_down();
    std::fflush(stdout);
    std::fflush(stderr);
    check_for_leaks();  // _Exit skips the check a sanitizer build makes at exit
    std::_Exit(status);
  }

 private:
  void clear_text_screen() {
    // Output sent to a file or a pipe gets no escape sequences.
    if (terminal_.stdout_tty) write_all(STDOUT_FILENO, kClearTextScreen);
  }

  // Takes in what the window and the terminal have delivered, without waiting.
  void gather_input(MonotonicTime time, std::deque<KeyPress>& keys) override {
    if (window_is_open(window_)) {
      SDL_Event event;
      while (SDL_PollEvent(&event) == 1) take_event(event);
      finish_window_events(window_, keys);
    }
    if (wayland_window_is_open(wayland_)) {
      gather_wayland_events(wayland_, time, keys);
      if (wayland_.lost) end_for_lost_display();
    }
    // After a stop and continue the terminal has to be set up again before its keys are read
    // below. Draining the pipe keeps the old wake-up from ending the next wait at once.
    if (take_continue_signal()) {
      drain_wake_pipe(signals_);
      resume_terminal(terminal_);
    }
    if (termination_signal() != 0) drain_wake_pipe(signals_);
    read_terminal_keys(terminal_, time, keys);
  }

  void present_frame(MonotonicTime time, Refresh refresh) override {
    refresh_window(window_, time, refresh);
    refresh_wayland_window(wayland_, time, refresh);
  }
  std::optional<MonotonicTime> next_frame() override {
    return earlier(window_refresh_due(window_), wayland_refresh_due(wayland_));
  }

  void take_event(const SDL_Event& event) {
    // The bridge's event carries no input; the descriptors behind it are read by the gathering
    // that follows.
    if (is_bridge_event(bridge_, event)) return;  // it only woke the wait
    handle_window_event(window_, event, runtime_.keys);
  }

  // Waits until something may have arrived (a window event, a typed byte,
  // standard input, a signal) or until the deadline, whichever is first; the
  // terminal's escape sequence cut short ends it too. The desktop gathers
  // after every block.
  Woke block(const Block& what) override {
    // The clock is read again: the refresh took time off the wait.
    const std::optional<MonotonicTime> deadline =
        earlier(what.deadline, terminal_escape_deadline(terminal_));
    // A held key on Wayland repeats by the clock, so the next repeat shortens the wait as a
    // deadline does.
    const int wait = milliseconds_until(earlier(deadline, wayland_repeat_due(wayland_)), now());
    if (wait == 0) return Woke::something_came;
    const bool watch_input = what.kind == BlockKind::standard_input;
    // At its end standard input stays readable for good, and watching it further would make each
    // wait return immediately.
    const int input = watch_input && !input_.ended ? STDIN_FILENO : -1;
    const int keys = terminal_key_fd(terminal_);
    if (wayland_window_is_open(wayland_)) return block_on_wayland(wait, keys, input);
    if (window_is_open(window_)) {
      // The bridge fires once per arming, so it is armed anew before each wait, with the
      // descriptors that count this time.
      arm_event_bridge(bridge_, BridgeWatch{keys, input, signals_.wake_read});
      SDL_Event event;
      const int got = wait < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, wait);
      // SDL has already taken this event off its queue, so it must be handled here or it would be
      // lost to gather_input.
      if (got == 1) take_event(event);
      return Woke::something_came;
    }
    pollfd fds[3];
    nfds_t count = 0;
    // Sources without a descriptor are left out, so count may be smaller than the array.
    for (const int fd : {keys, input, signals_.wake_read}) {
      if (fd >= 0) fds[count++] = pollfd{fd, POLLIN, 0};
    }
    poll(fds, count, wait);
    return Woke::something_came;
  }

  // The compositor's connection watched with the rest; what it sent is read
  // and taken before the gathering.
  Woke block_on_wayland(int wait, int keys, int input) {
    // Once this succeeds, each path below must call wayland_finish_wait: with false when nothing
    // is to be read, otherwise with whether the connection had something.
    if (!wayland_prepare_wait(wayland_)) {
      if (wayland_.lost) end_for_lost_display();
      return Woke::something_came;
    }
    if (wayland_has_news(wayland_)) {
      wayland_finish_wait(wayland_, false);
      return Woke::something_came;
    }
    // The connection keeps index 0, which is tested after the poll; the other descriptors move up
    // when one of them is absent.
    pollfd fds[4] = {pollfd{wayland_fd(wayland_), POLLIN, 0}};
    nfds_t count = 1;
    for (const int fd : {keys, input, signals_.wake_read}) {
      if (fd >= 0) fds[count++] = pollfd{fd, POLLIN, 0};
    }
    poll(fds, count, wait);
    wayland_finish_wait(wayland_, fds[0].revents != 0);
    if (wayland_.lost) end_for_lost_display();
    return Woke::something_came;
  }

  // A variable that is set but empty counts as not set.
  SessionFacts session_facts() const {
    const auto set = [](const char* name) {
      const char* value = std::getenv(name);
      return value != nullptr && *value != '\0';
    };
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return SessionFacts{driver != nullptr ? driver : "", set("WAYLAND_DISPLAY"), set("DISPLAY"),
                        saver_};
  }

  // Gives a buffered byte if there is one, -1 when none is buffered yet, and -2 at the end of
  // input. The buffer is asked first, so bytes read before the end are still handed out.
  int stdin_byte_ahead() override {
    if (stdin_byte_waiting(input_)) return take_stdin_byte(input_);
    return input_.ended ? -2 : -1;
  }

  // True means that a read was made, not that it brought a byte; stdin_byte_ahead tells which.
  bool read_stdin_ahead() override {
    if (!stdin_readable(STDIN_FILENO)) return false;
    fill_stdin_buffer(input_, STDIN_FILENO);
    return true;
  }

  // The order matters: the window closes before the recorder finishes, so no further frame can
  // reach it, and the stop line is written after the console is restored, where the user can see
  // it.
  void shut_down() {
    close_display();
    // A recording that stopped with its last frames says so as the run ends.
    const bool stopped = recording_ && finish_recorder(*recording_, now());
    close_bell(bell_);
    restore_console();
    if (stopped) write_all(STDERR_FILENO, recording_->queue.stop_line + "\n");
    // SDL_WasInit(0) gives the set of running subsystems, so SDL_Quit is skipped when nothing was
    // started, as in a run with Wayland alone and no sound.
    if (SDL_WasInit(0) != 0) SDL_Quit();
  }

  // Members are initialised in this order, whatever order the constructor lists them in.
  WindowPlacement placement_;
  bool saver_ = false;
  Terminal terminal_;
  std::unique_ptr<Recorder> recording_;
  SignalWatch signals_;
  SdlWindow window_;
  WaylandWindow wayland_;
  EventBridge bridge_;
  Bell bell_;
  StdinBuffer input_;
};

}  // namespace

std::unique_ptr<Platform> make_desktop_platform(const WindowPlacement& placement,
                                                std::unique_ptr<Recorder> recording) {
  return std::make_unique<DesktopPlatform>(placement, std::move(recording));
}

}  // namespace quombel
