#include "platform/posix/terminal/terminal_rescue.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "platform/posix/process/sanitizer.h"
#include "platform/posix/process/signals.h"

namespace quombel {

namespace {

// An exit hook and a signal handler reach nothing but static storage. The
// settings are written only while in_force is false, before it is set.
termios rescue_settings{};
std::atomic<bool> in_force{false};

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs lock-free atomics");

// The faults, which follow SIGTSTP in kRescuedSignals, are the sanitizer's to
// report in its build.
constexpr std::size_t kWatchedCount = kAddressSanitizer ? 3 : kRescuedSignals.size();
static_assert(kRescuedSignals[2] == SIGTSTP && kRescuedSignals[3] == SIGSEGV);

extern "C" void give_back_at_exit() {
  give_back_terminal_now();
}

// Lets a stop held while its handler runs take its course now: the process
// stops here until continued, or, when its process group is orphaned (alone
// in its session), the system discards the stop and no SIGCONT ever comes.
// Either way the stop is over on return, and the terminal is to be taken again.
void stop_here(int number) {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, number);
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  note_stop_over();
}

// A real fault happens again once the handler returns, and then meets the
// default action.
extern "C" void give_back_and_go_on(int number) {
  const int saved_errno = errno;
  give_back_terminal_now();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(number, &fallback, nullptr);
  // Held while this handler runs; it takes its default course on the way
  // out, but for a stop, which takes it here.
  raise(number);
  if (number == SIGTSTP) stop_here(number);
  errno = saved_errno;
}

// A signal that the program was started with ignored stays ignored.
void install(int number, struct sigaction& previous) {
  sigaction(number, nullptr, &previous);
  if (is_ignored(previous)) return;
  struct sigaction action {};
  action.sa_handler = give_back_and_go_on;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(number, &action, nullptr);
}

}  // namespace

void arm_terminal_rescue(TerminalRescue& rescue, const termios& saved) {
  if (rescue.armed) return;
  static const bool hooked = std::atexit(give_back_at_exit) == 0;
  (void)hooked;
  rescue_settings = saved;
  in_force.store(true);
  for (std::size_t i = 0; i < kWatchedCount; ++i) install(kRescuedSignals[i], rescue.previous[i]);
  rescue.armed = true;
}

void disarm_terminal_rescue(TerminalRescue& rescue) {
  if (!rescue.armed) return;
  in_force.store(false);
  for (std::size_t i = 0; i < kWatchedCount; ++i) {
    sigaction(kRescuedSignals[i], &rescue.previous[i], nullptr);
  }
  rescue.armed = false;
}

bool raw_settings_in_force() {
  return in_force.load();
}

void rearm_terminal_rescue(const TerminalRescue& rescue) {
  if (!rescue.armed) return;
  in_force.store(true);
  struct sigaction before {};
  install(SIGTSTP, before);
}

void give_back_terminal_now() {
  if (in_force.exchange(false)) set_terminal_settings(rescue_settings);
}

int set_terminal_settings(const termios& settings) {
  sigset_t hold;
  sigset_t previous;
  sigemptyset(&hold);
  sigaddset(&hold, SIGTTOU);
  pthread_sigmask(SIG_BLOCK, &hold, &previous);
  int result = 0;
  do {
    result = tcsetattr(STDIN_FILENO, TCSANOW, &settings);
  } while (result != 0 && errno == EINTR);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return result;
}

}  // namespace quombel
