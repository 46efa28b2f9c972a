#pragma once
// The termination signals (SIGTERM, SIGHUP, SIGINT) are only noted when they
// come: the program ends in its own time, giving the console back. So is
// SIGCONT, after which the terminal is to be taken again. A pipe written on
// each of these signals wakes whatever is waiting. A termination signal that
// the program was started with ignored (under nohup, or after trap '' HUP)
// stays ignored: whoever started the program asked for that.

#include <signal.h>

namespace quombel {

struct SignalWatch {
  int wake_read = -1;  // readable once a signal has come
  int wake_write = -1;
  bool handlers_installed = false;
  struct sigaction previous_term {};
  struct sigaction previous_hup {};
  struct sigaction previous_int {};
  struct sigaction previous_cont {};
  bool pipe_ignored = false;
};

// Whether the action ignores its signal.
bool is_ignored(const struct sigaction& action);

// Makes the wake pipe; false when the system has no pipe to give.
bool open_wake_pipe(SignalWatch& watch);
void close_wake_pipe(SignalWatch& watch);

// Puts in the handlers, and ignores SIGPIPE so that writing to a closed pipe
// is an error to handle and not the end. Removing the handlers puts the
// earlier ones back; SIGPIPE stays ignored to the end of the process, so
// that the last words on standard error cannot kill it.
void install_signal_handlers(SignalWatch& watch);
void remove_signal_handlers(SignalWatch& watch);

// The number of the last termination signal that came, 0 when none did.
int received_termination_signal();

// Counts as a SIGCONT: for a stop that is over without one, because the system
// discarded it. Safe in a signal handler; may change errno.
void note_stop_over();

// Whether SIGCONT has come since the last call.
bool take_continue_signal();

// Empties the wake pipe, so that it wakes no one for a signal already seen.
void drain_wake_pipe(const SignalWatch& watch);

}  // namespace quombel
