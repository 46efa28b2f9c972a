#include "platform/desktop/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace quombel {

namespace {

// A signal handler can reach nothing but static storage, so these two are the
// one place where the process keeps state of its own outside any record.
std::atomic<int> received_signal{0};
std::atomic<int> wake_fd{-1};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free atomics");

extern "C" void note_signal(int number) {
  const int saved_errno = errno;
  received_signal.store(number);
  const int fd = wake_fd.load();
  if (fd >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
  }
  errno = saved_errno;
}

void install(int number, struct sigaction& previous) {
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked poll or read returns to look
  sigaction(number, &action, &previous);
}

}  // namespace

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
  install(SIGTERM, watch.previous_term);
  install(SIGHUP, watch.previous_hup);
  install(SIGINT, watch.previous_int);
  watch.handlers_installed = true;
}

void remove_signal_handlers(SignalWatch& watch) {
  if (!watch.handlers_installed) return;
  sigaction(SIGTERM, &watch.previous_term, nullptr);
  sigaction(SIGHUP, &watch.previous_hup, nullptr);
  sigaction(SIGINT, &watch.previous_int, nullptr);
  watch.handlers_installed = false;
}

int received_termination_signal() {
  return received_signal.load();
}

void drain_wake_pipe(const SignalWatch& watch) {
  if (watch.wake_read < 0) return;
  char bytes[64];
  while (read(watch.wake_read, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace quombel
