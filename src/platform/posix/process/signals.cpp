#include "platform/posix/process/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace quombel {

namespace {

// A signal handler can reach nothing but static storage, so these are, with
// the terminal's rescue, the one place where the process keeps state of its
// own outside any record.
std::atomic<int> received_signal{0};
std::atomic<bool> continued{false};
std::atomic<int> wake_fd{-1};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free atomics");
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs lock-free atomics");

void wake() {
  const int fd = wake_fd.load();
  if (fd >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
  }
}

extern "C" void note_signal(int number) {
  const int saved_errno = errno;
  received_signal.store(number);
  wake();
  errno = saved_errno;
}

extern "C" void note_continue(int) {
  const int saved_errno = errno;
  note_stop_over();
  errno = saved_errno;
}

// restart: whether calls the signal breaks into go on by themselves;
// keep_ignored: whether a signal found ignored is left so.
void install(int number, void (*handler)(int), bool restart, bool keep_ignored,
             struct sigaction& previous) {
  sigaction(number, nullptr, &previous);
  if (keep_ignored && is_ignored(previous)) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = restart ? SA_RESTART : 0;
  sigaction(number, &action, nullptr);
}

}  // namespace

bool is_ignored(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

bool open_wake_pipe(SignalWatch& watch) {
  if (watch.wake_read >= 0) return true;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  watch.wake_read = fds[0];
  watch.wake_write = fds[1];
  wake_fd.store(fds[1]);
  return true;
}

void close_wake_pipe(SignalWatch& watch) {
  if (watch.wake_read < 0) return;
  wake_fd.store(-1);
  close(watch.wake_read);
  close(watch.wake_write);
  watch.wake_read = watch.wake_write = -1;
}

void install_signal_handlers(SignalWatch& watch) {
  if (!watch.pipe_ignored) {
    signal(SIGPIPE, SIG_IGN);
    watch.pipe_ignored = true;
  }
  if (watch.handlers_installed) return;
  received_signal.store(0);  // watched from now on; nothing came before the handlers
  continued.store(false);
  // Not restarted: a blocked poll or read returns to look.
  install(SIGTERM, note_signal, false, true, watch.previous_term);
  install(SIGHUP, note_signal, false, true, watch.previous_hup);
  install(SIGINT, note_signal, false, true, watch.previous_int);
  // The wake pipe is enough for it; nothing else need notice. Watched even
  // when found ignored: ignoring it cannot keep a stopped process from going
  // on, and it is what tells that the terminal is to be taken again.
  install(SIGCONT, note_continue, true, false, watch.previous_cont);
  watch.handlers_installed = true;
}

void remove_signal_handlers(SignalWatch& watch) {
  if (!watch.handlers_installed) return;
  sigaction(SIGTERM, &watch.previous_term, nullptr);
  sigaction(SIGHUP, &watch.previous_hup, nullptr);
  sigaction(SIGINT, &watch.previous_int, nullptr);
  sigaction(SIGCONT, &watch.previous_cont, nullptr);
  watch.handlers_installed = false;
}

int received_termination_signal() {
  return received_signal.load();
}

void note_stop_over() {
  continued.store(true);
  wake();
}

bool take_continue_signal() {
  return continued.exchange(false);
}

void drain_wake_pipe(const SignalWatch& watch) {
  if (watch.wake_read < 0) return;
  char bytes[64];
  while (read(watch.wake_read, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace quombel
