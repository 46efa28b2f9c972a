// The desktop platform without a window, on the real process: standard input
// and output swapped for pipes, real signals, the real clocks.

#include "platform/desktop/desktop_platform.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/process/sanitizer.h"

#include "support/own_terminal.h"

namespace quombel {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Puts the read end of a pipe in place of a file descriptor, and back.
struct SwappedFd {
  int target;
  // The original descriptor while the swap lasts. It is -1 when there is nothing to put back,
  // either because no pipe could be made or because put_back has already run.
  int saved = -1;
  int read_end = -1;
  int write_end = -1;

  // With true the target reads what the test writes to write_end, as for standard input. With
  // false the target writes what the test reads from read_end, as for standard output.
  explicit SwappedFd(int fd, bool swap_in_read_end) : target(fd) {
    int ends[2];
    // On failure the three descriptors stay -1, and the destructor then closes nothing.
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    read_end = ends[0];
    write_end = ends[1];
    // The original has to be duplicated first, because dup2 closes whatever the target held.
    saved = dup(fd);
    dup2(swap_in_read_end ? read_end : write_end, fd);
  }
  ~SwappedFd() {
    put_back();
    if (read_end >= 0) close(read_end);
    if (write_end >= 0) close(write_end);
  }
  // Harmless to call twice: a test may put the descriptor back early to look at the result, and
  // the destructor's call then finds -1.
  void put_back() {
    if (saved < 0) return;
    dup2(saved, target);
    close(saved);
    saved = -1;
  }
  // When the read end was swapped in, this is the last writer, so the reader gets the bytes still
  // in the pipe and then its end. When the write end was swapped in, the target is a writer too
  // and must be put back first.
  void close_write_end() {
    close(write_end);
    write_end = -1;
  }
};

// Raw here means that line editing is off, so keys arrive without Enter. A descriptor that is no
// terminal fails tcgetattr and counts as not raw.
bool is_raw(int fd) {
  termios settings{};
  return tcgetattr(fd, &settings) == 0 && (settings.c_lflag & ICANON) == 0;
}

// In a child process: a session of its own with the terminal as its
// standard input, and as its controlling terminal unless told otherwise, and
// no core files.
void start_on_own_terminal(const OwnTerminal& terminal, bool controlling = true) {
  // The abort, quit and fault cases kill the child on purpose and would otherwise leave core files
  // behind.
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  // The new session has no controlling terminal yet, which is what allows the terminal opened next
  // to become it. For that reason setsid comes before open.
  setsid();
  // A session leader may gain a controlling terminal merely by opening one, so O_NOCTTY is needed
  // for the cases that must go without.
  const int fd = open(terminal.name.c_str(), O_RDWR | (controlling ? 0 : O_NOCTTY));
  if (controlling) ioctl(fd, TIOCSCTTY, 0);
  dup2(fd, STDIN_FILENO);
  close(fd);
}

// Processor time of the whole process, threads included. The difference across a wait tells a
// blocked wait, which uses almost none, from a polling one.
double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Each way out runs in a child process while the parent keeps the terminal open, so the parent can
// look at the settings the dead child left. None of these ways runs the destructor of the child's
// platform, not even std::exit, which does not unwind local objects; the terminal must come back
// by other means.
TEST(DesktopPlatformDeathTest, TheTerminalComesBackOnWaysOutTheProgramDoesNotChoose) {
  struct Case {
    const char* name;
    void (*end)();
    // Checks the child's wait status. A child killed by a signal must still be seen to die of that
    // same signal, not of a plain exit after the terminal was restored.
    std::function<bool(int)> ended;
  };
  std::vector<Case> cases = {
      {"a library calls exit()", [] { std::exit(3); }, ::testing::ExitedWithCode(3)},
      {"abort()", [] { std::abort(); }, ::testing::KilledBySignal(SIGABRT)},
      {"SIGQUIT", [] { raise(SIGQUIT); }, ::testing::KilledBySignal(SIGQUIT)},
  };
  // Under the address sanitizer the faults are its to report.
  if (!kAddressSanitizer) {
    cases.push_back({"a stray pointer",
                     [] {
                       // The pointer itself is volatile too, so the compiler cannot see that it is
                       // null and must carry out the write.
                       volatile int* volatile nowhere = nullptr;
                       *nowhere = 1;
                     },
                     ::testing::KilledBySignal(SIGSEGV)});
    cases.push_back({"SIGBUS", [] { raise(SIGBUS); }, ::testing::KilledBySignal(SIGBUS)});
    cases.push_back({"SIGFPE", [] { raise(SIGFPE); }, ::testing::KilledBySignal(SIGFPE)});
    cases.push_back({"SIGILL", [] { raise(SIGILL); }, ::testing::KilledBySignal(SIGILL)});
  }
  for (const Case& c : cases) {
    // A fresh terminal for each case, so that settings left by a failed one cannot spoil the next.
    const OwnTerminal terminal;
    ASSERT_GE(terminal.slave, 0);
    // Without this starting state the check after the child's end would prove nothing.
    ASSERT_FALSE(is_raw(terminal.slave));
    // Status 99 matches none of the expected endings, so a child that never made the terminal raw
    // fails the case instead of passing idly.
    EXPECT_EXIT(
        {
          start_on_own_terminal(terminal);
          const std::unique_ptr<Platform> platform = make_desktop_platform();
          platform->take_console();
          if (!is_raw(STDIN_FILENO)) std::_Exit(99);  // nothing taken, nothing to show
          c.end();
        },
        c.ended, "")
        << c.name;
    EXPECT_FALSE(is_raw(terminal.slave)) << c.name;
  }
}

// As under nohup, or after trap '' HUP in the shell that started the program.
TEST(DesktopPlatformDeathTest, ASignalIgnoredAtTheStartStaysIgnored) {
  // The child ignores the signal before the platform exists, then looks three times: after
  // take_console, after raising the signal, and after restore_console. It collects what went wrong
  // as text on standard error, and its exit status is 0 only if that text is empty.
  for (const int number : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGTSTP}) {
    const OwnTerminal terminal;
    ASSERT_GE(terminal.slave, 0);
    EXPECT_EXIT(
        {
          signal(number, SIG_IGN);
          start_on_own_terminal(terminal);
          const std::unique_ptr<Platform> platform = make_desktop_platform();
          platform->take_console();
          std::string faults;
          if (!is_raw(STDIN_FILENO)) faults += "the terminal was not taken; ";
          struct sigaction during {};
          sigaction(number, nullptr, &during);
          if (during.sa_handler != SIG_IGN) faults += "taken over; ";
          raise(number);
          if (platform->termination_signal() != 0) faults += "taken as a request to end; ";
          platform->restore_console();
          struct sigaction after {};
          sigaction(number, nullptr, &after);
          if (after.sa_handler != SIG_IGN) faults += "not ignored at the end; ";
          std::fputs(faults.c_str(), stderr);
          std::_Exit(faults.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << strsignal(number);
  }
}

TEST(DesktopPlatformDeathTest, AStopGivesTheTerminalBackAndContinuingTakesItAgain) {
  struct Case {
    const char* name;
    // Whether the terminal is the child's controlling one, passed on to start_on_own_terminal.
    bool controlling;
    bool continued;  // whether a SIGCONT follows the stop
  };
  // A terminal that is only read, not the controlling one, has no foreground
  // to be kept out of: its keys are read on after the continue all the same.
  // Alone in its session the process is not stopped by the system, and no
  // SIGCONT need come: the stop is over all the same.
  const Case cases[] = {
      {"its controlling terminal", true, true},
      {"a terminal it only reads", false, true},
      {"its controlling terminal, no SIGCONT", true, false},
      {"a terminal it only reads, no SIGCONT", false, false},
  };
  // The child raises SIGTSTP and finds the terminal given back as soon as raise returns. It then
  // pauses for 20 ms, during which the platform must make the terminal raw again, with or without
  // SIGCONT. SIGTSTP must not be left at its default, or a second stop would leave the terminal
  // raw. Last, a key written at the master side must still arrive.
  for (const Case& c : cases) {
    const OwnTerminal terminal;
    ASSERT_GE(terminal.slave, 0);
    EXPECT_EXIT(
        {
          start_on_own_terminal(terminal, c.controlling);
          const std::unique_ptr<Platform> platform = make_desktop_platform();
          platform->take_console();
          std::string faults;
          if (!is_raw(STDIN_FILENO)) faults += "not raw at the start; ";
          // What the program does around the stop is what shows.
          raise(SIGTSTP);
          if (is_raw(STDIN_FILENO)) faults += "still raw when stopped; ";
          if (c.continued) raise(SIGCONT);
          platform->pause_until(platform->now() + milliseconds(20));
          if (!is_raw(STDIN_FILENO)) faults += "not raw again after the stop; ";
          struct sigaction stop {};
          sigaction(SIGTSTP, nullptr, &stop);
          if (stop.sa_handler == SIG_DFL) faults += "the next stop is not watched; ";
          if (write(terminal.master, "k", 1) != 1) faults += "cannot type; ";
          const MonotonicTime give_up = platform->now() + milliseconds(2000);
          while (!platform->peek_key() && platform->now() < give_up) {
            // The key needs a moment to come through the terminal, so it is looked for every 10
            // ms, for 2 seconds at the most.
            platform->pause_until(platform->now() + milliseconds(10));
          }
          if (platform->peek_key() != KeyPress{'k', 0}) faults += "the key typed is not read; ";
          platform->restore_console();
          if (is_raw(STDIN_FILENO)) faults += "still raw at the end; ";
          std::fputs(faults.c_str(), stderr);
          std::_Exit(faults.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.name;
  }
}

TEST(DesktopPlatform, ReadsStandardInputByteByByteToItsEnd) {
  SwappedFd input(STDIN_FILENO, true);
  // The byte 0xFF is there to be told apart from the end of input: it must read as 255, while -1
  // means the end.
  ASSERT_EQ(write(input.write_end, "ab\xff", 3), 3);
  input.close_write_end();
  const std::unique_ptr<Platform> platform = make_desktop_platform();
  EXPECT_FALSE(platform->answers_come_as_keys());
  EXPECT_EQ(platform->read_stdin_byte(), 'a');
  EXPECT_EQ(platform->read_stdin_byte(), 'b');
  EXPECT_EQ(platform->read_stdin_byte(), 0xFF);
  EXPECT_EQ(platform->read_stdin_byte(), -1);
  // Asked again, the end stays the end.
  EXPECT_EQ(platform->read_stdin_byte(), -1);
}

// With both standard streams piped, a window of the program's own takes its
// answers and writes its text there; a screen saver's window or a preview
// reads nothing of standard input (its answers are typed ahead as keys),
// puts its text on the picture, and has no one to answer.
TEST(DesktopPlatform, HowTheRunMeetsItsUserFollowsThePlacement) {
  struct Case {
    WindowPlacement placement;
    bool keys;
    bool screen;
    bool answered;
  };
  const Case cases[] = {
      {{WindowKind::own, 0}, false, false, true},
      {{WindowKind::full_screen, 0}, false, false, true},
      {{WindowKind::saver, 0}, true, true, false},
      {{WindowKind::preview, 0x400007}, true, true, false},
  };
  for (const Case& c : cases) {
    SwappedFd input(STDIN_FILENO, true);
    SwappedFd output(STDOUT_FILENO, false);
    // A byte waits in the pipe for each placement, so a result of -1 shows that standard input was
    // left unread, not that it was empty.
    ASSERT_EQ(write(input.write_end, "a", 1), 1);
    input.close_write_end();
    // The placement's number, used to name the failing case.
    const int kind = static_cast<int>(c.placement.kind);
    {
      const std::unique_ptr<Platform> platform = make_desktop_platform(c.placement);
      EXPECT_EQ(platform->answers_come_as_keys(), c.keys) << kind;
      EXPECT_EQ(platform->text_goes_to_screen(), c.screen) << kind;
      EXPECT_EQ(platform->someone_can_answer(), c.answered) << kind;
      EXPECT_EQ(platform->read_stdin_byte(), c.keys ? -1 : 'a') << kind;
    }
  }
}

TEST(DesktopPlatform, WaitsForStandardInputWithoutSpinning) {
  SwappedFd input(STDIN_FILENO, true);
  const std::unique_ptr<Platform> platform = make_desktop_platform();
  // The byte comes 300 ms later, so the read below has to wait for it on an empty pipe that is
  // still open.
  std::thread writer([&input] {
    std::this_thread::sleep_for(milliseconds(300));
    [[maybe_unused]] const ssize_t n = write(input.write_end, "z", 1);
  });
  const auto start = steady_clock::now();
  const double cpu_start = cpu_seconds();
  const int byte = platform->read_stdin_byte();
  const double cpu_used = cpu_seconds() - cpu_start;
  // The thread must be joined before it goes out of scope, as destroying a running one ends the
  // program. It also uses input until it has written.
  writer.join();
  EXPECT_EQ(byte, 'z');
  // The limit is below 300 ms because the thread was already running when the clock was read.
  EXPECT_GE(steady_clock::now() - start, milliseconds(250));
  // A loop that polled through the wait would use close to 0.3 seconds of processor time, well
  // above this limit.
  EXPECT_LT(cpu_used, 0.1) << "a wait must block, not poll";
}

TEST(DesktopPlatform, WaitUntilSleepsToTheDeadline) {
  const std::unique_ptr<Platform> platform = make_desktop_platform();
  const MonotonicTime start = platform->now();
  const double cpu_start = cpu_seconds();
  platform->wait_until(start + milliseconds(200));
  // This deadline counts from the end of the first wait, so the two add up to at least 300 ms. The
  // upper limit of a second leaves room for a busy machine.
  platform->pause_until(platform->now() + milliseconds(100));
  EXPECT_GE(platform->now() - start, milliseconds(300));
  EXPECT_LT(platform->now() - start, milliseconds(1000));
  EXPECT_LT(cpu_seconds() - cpu_start, 0.1);
}

TEST(DesktopPlatform, ATerminationSignalIsNotedAndEndsWaits) {
  SwappedFd input(STDIN_FILENO, true);  // a pipe that stays open and empty
  const std::unique_ptr<Platform> platform = make_desktop_platform();
  // Taking the console comes before the signal is sent, since SIGTERM at its default would end the
  // test program itself.
  platform->take_console();
  EXPECT_EQ(platform->termination_signal(), 0);
  std::thread sender([] {
    std::this_thread::sleep_for(milliseconds(100));
    // Sent to the process as a whole, as an outside sender would; raise would deliver it to this
    // helper thread.
    kill(getpid(), SIGTERM);
  });
  const auto start = steady_clock::now();
  // The deadline of 20 seconds lies far beyond the 5 allowed below, so returning in time can only
  // be due to the signal.
  platform->wait_until(platform->now() + std::chrono::seconds(20));
  sender.join();
  EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(platform->termination_signal(), SIGTERM);
  // Every other wait now ends at once.
  platform->pause_until(platform->now() + std::chrono::seconds(20));
  // No key has been typed and the pipe is open and empty, so this wait and the read after it would
  // not return but for the signal noted earlier.
  platform->wait_key();
  EXPECT_EQ(platform->read_stdin_byte(), -1);
  EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(5));

  platform->restore_console();
  struct sigaction now_installed {};
  sigaction(SIGTERM, nullptr, &now_installed);
  EXPECT_EQ(now_installed.sa_handler, SIG_DFL) << "the earlier handler is back";
  struct sigaction pipe_action {};
  sigaction(SIGPIPE, nullptr, &pipe_action);
  // SIGPIPE is still ignored after the console is restored, so writing to a pipe without a reader
  // fails with an error instead of killing the process.
  EXPECT_EQ(pipe_action.sa_handler, SIG_IGN);
}

TEST(DesktopPlatform, BytesReadAheadEndWithASignal) {
  SwappedFd input(STDIN_FILENO, true);
  ASSERT_EQ(write(input.write_end, "abc", 3), 3);
  const std::unique_ptr<Platform> platform = make_desktop_platform();
  platform->take_console();
  EXPECT_EQ(platform->read_stdin_byte(), 'a');  // "bc" now waits in the platform
  // Raised between two reads: the "bc" already taken from the pipe must be dropped, and the next
  // read reports the end instead of 'b'.
  raise(SIGHUP);
  EXPECT_EQ(platform->read_stdin_byte(), -1);
  EXPECT_EQ(platform->read_stdin_byte(), -1);
  platform->restore_console();
}

TEST(DesktopPlatform, AClosedStandardInputReadsAsEmpty) {
  const int saved = dup(STDIN_FILENO);
  // Checked before the close, because without the copy the test could not give standard input back
  // to the tests after it.
  ASSERT_GE(saved, 0);
  // Descriptor 0 is now the lowest free number, and the system gives the lowest free number to
  // whatever is opened next, including a pipe the platform makes for itself.
  close(STDIN_FILENO);
  {
    const std::unique_ptr<Platform> platform = make_desktop_platform();
    struct stat status {};
    const bool is_open = fstat(STDIN_FILENO, &status) == 0;
    const bool taken_by_a_pipe = is_open && S_ISFIFO(status.st_mode);
    EXPECT_TRUE(is_open) << "standard input stays closed";
    EXPECT_FALSE(taken_by_a_pipe) << "a pipe of the platform took standard input's place";
    EXPECT_FALSE(platform->answers_come_as_keys());
    // Reading is tried only when something other than a pipe stands at descriptor 0, as a read
    // from an open, empty pipe could wait without end.
    if (is_open && !taken_by_a_pipe) {
      EXPECT_EQ(platform->read_stdin_byte(), -1);
    }
  }
  dup2(saved, STDIN_FILENO);
  close(saved);
}

TEST(DesktopPlatform, SigintIsNotedLikeTheOthers) {
  const std::unique_ptr<Platform> platform = make_desktop_platform();
  platform->take_console();
  // raise returns only after a handler in this thread has run, so the signal can be checked at
  // once.
  raise(SIGINT);
  EXPECT_EQ(platform->termination_signal(), SIGINT);
  platform->restore_console();
}

TEST(DesktopPlatform, TheTextScreenIsLeftAloneWhenOutputIsNoTerminal) {
  SwappedFd output(STDOUT_FILENO, false);
  bool console = true;
  {
    const std::unique_ptr<Platform> platform = make_desktop_platform();
    console = platform->text_goes_to_screen();
    platform->blank_text_screen();
    platform->write_stdout("x");
    platform->restore_text_screen();
  }
  // Both write ends must go before the read: the target is one and write_end the other. If nothing
  // had been written, the read would then return 0 instead of blocking.
  output.put_back();
  output.close_write_end();
  char bytes[64];
  const ssize_t count = read(output.read_end, bytes, sizeof bytes);
  // The checks come after standard output is back, so their messages do not end up in the pipe.
  // Only "x" may have arrived: blanking and restoring the text screen must write nothing to a
  // pipe.
  EXPECT_FALSE(console);
  EXPECT_EQ(std::string(bytes, count > 0 ? static_cast<std::size_t>(count) : 0), "x");
}

// An X display number that no server holds on this machine.
std::string absent_x_display() {
  // Counts up from 57 until a number has neither a socket nor a lock file. With both missing for
  // 57 the result is ":57".
  for (int number = 57;; ++number) {
    const std::string digits = std::to_string(number);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + digits) &&
        !std::filesystem::exists("/tmp/.X" + digits + "-lock")) {
      return ":" + digits;
    }
  }
}

// Sets an environment variable for the life of the object; null unsets it.
struct ScopedEnv {
  std::string name;
  // Empty when the variable was not set, which differs from set to an empty text: the destructor
  // removes it in the first case and sets it again in the second. The value is copied because the
  // text getenv points to may change with the next setenv.
  std::optional<std::string> saved;
  ScopedEnv(const char* variable, const char* value) : name(variable) {
    if (const char* old = std::getenv(variable)) saved = old;
    if (value != nullptr) {
      setenv(variable, value, 1);
    } else {
      unsetenv(variable);
    }
  }
  ~ScopedEnv() {
    if (saved) {
      setenv(name.c_str(), saved->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  // A copy would restore the variable a second time when destroyed, perhaps over a newer value.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
};

TEST(DesktopPlatform, WithoutADisplayTheReasonSaysWhichOneCouldNotBeReached) {
  // With no session SDL would quietly fall back to a driver that shows
  // nothing; the reason names the displays that were asked for.
  const std::string x11 = absent_x_display();
  // The colon is cut off: ":57" gives "absent-wayland-display-57".
  const std::string wayland = "absent-wayland-display-" + x11.substr(1);
  struct Case {
    // Null leaves the variable unset. The other pointers lead into literals or into the two
    // strings above, which outlive the table.
    const char* x11;
    const char* wayland;
    std::string reason;
  };
  // Empty variables must read like unset ones. With one display named the reason speaks of that
  // one, and with two it names both, X first.
  const Case cases[] = {
      {nullptr, nullptr,
       "cannot open a window: no graphical session (SDL found only its offscreen driver)"},
      {"", "", "cannot open a window: no graphical session (SDL found only its offscreen driver)"},
      {x11.c_str(), nullptr, "cannot open a window: cannot reach the display \"" + x11 + "\""},
      {nullptr, wayland.c_str(),
       "cannot open a window: cannot reach the Wayland display \"" + wayland + "\""},
      {x11.c_str(), wayland.c_str(),
       "cannot open a window: cannot reach the display \"" + x11 + "\" or the Wayland display \"" +
           wayland + "\""},
      // Shown as text, whatever the variables hold.
      {"\x1B[2J:7\n", "\"w\"\x07",
       "cannot open a window: cannot reach the display \"\\x1B[2J:7\\n\" or the Wayland display "
       "\"\\\"w\\\"\\x07\""},
  };
  std::uint8_t picture[kPictureWidth * kPictureHeight] = {};
  std::uint32_t revision = 0;
  // Holds only pointers to the local picture and revision, so those are declared before it and
  // outlive the platforms made in the loop.
  DisplaySource source;
  source.attributes = picture;
  source.revision = &revision;
  // A driver chosen in the tester's environment would override SDL's own choice, which the
  // expected reasons depend on.
  const ScopedEnv no_driver("SDL_VIDEODRIVER", nullptr);
  for (const Case& c : cases) {
    const ScopedEnv display("DISPLAY", c.x11);
    const ScopedEnv wayland_display("WAYLAND_DISPLAY", c.wayland);
    // Made after both variables are set and destroyed before they are restored, since locals go in
    // reverse order.
    const std::unique_ptr<Platform> platform = make_desktop_platform();
    std::string reason;
    EXPECT_FALSE(platform->open_display(source, reason));
    EXPECT_EQ(reason, c.reason);
  }
}

TEST(DesktopPlatform, TimeOfDayIsTheLocalWallClock) {
  const std::unique_ptr<Platform> platform = make_desktop_platform();
  // The platform's time lies between two readings of the system clock. If those agree, it belongs
  // to the same second and can be compared exactly; otherwise the attempt is repeated.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t before = std::time(nullptr);
    const TimeOfDay time = platform->time_of_day();
    const std::time_t after = std::time(nullptr);
    if (before != after) continue;  // a second turned over in between
    std::tm local{};
    localtime_r(&before, &local);
    EXPECT_EQ(time.hours, local.tm_hour);
    EXPECT_EQ(time.minutes, local.tm_min);
    EXPECT_EQ(time.seconds, local.tm_sec);
    // std::time counts whole seconds, so the hundredths can be checked only for their range.
    EXPECT_GE(time.hundredths, 0);
    EXPECT_LE(time.hundredths, 99);
    return;
  }
  // Reached only when a second turned over during each of the three attempts.
  FAIL() << "the clock would not hold still for a second";
}

}  // namespace
}  // namespace quombel
