#pragma once
// The terminal's own settings, kept where an exit hook and a signal handler can
// reach them, so that the ways out the program does not choose give the
// terminal back too: a library that calls exit() (Xlib does on an X
// protocol error), an abort, SIGQUIT, a stop by SIGTSTP, and the faults
// SIGSEGV, SIGBUS, SIGFPE and SIGILL. In a sanitizer build the faults are left
// to the sanitizer, which reports them.

#include <signal.h>
#include <termios.h>

#include <array>

namespace quombel {

// The signals the rescue watches: SIGABRT, SIGQUIT, SIGTSTP, then the faults.
inline constexpr std::array<int, 7> kRescuedSignals = {SIGABRT, SIGQUIT, SIGTSTP, SIGSEGV,
                                                       SIGBUS,  SIGFPE,  SIGILL};

struct TerminalRescue {
  bool armed = false;                                               // the handlers are in
  std::array<struct sigaction, kRescuedSignals.size()> previous{};  // as kRescuedSignals
};

// Just before the terminal goes raw: keeps saved, registers the exit hook
// (once per process) and puts in the handlers for the rescued signals, but
// for those the program was started with ignored. Each handler sets saved
// back while the raw settings are in force, then lets its signal take its
// default course; so a stop leaves SIGTSTP at its default until
// rearm_terminal_rescue. Once a stop is over, whether the process was
// continued or the system discarded the stop, it counts as a SIGCONT.
void arm_terminal_rescue(TerminalRescue& rescue, const termios& saved);

// Once the program has given the terminal back itself, or could not take it:
// puts the earlier handlers back; the exit hook does nothing from then on.
void disarm_terminal_rescue(TerminalRescue& rescue);

// Whether the raw settings are in force as far as the rescue knows: armed,
// and not given back by a stop since.
bool raw_settings_in_force();

// After a stop, just before the raw settings are set again: SIGTSTP is
// watched again and they count as in force.
void rearm_terminal_rescue(const TerminalRescue& rescue);

// Sets the saved settings back now if the raw ones are in force, for a way
// out that cannot go through the program's own ending.
void give_back_terminal_now();

// Sets the terminal's settings without being stopped for it when the process
// is in the background (SIGTTOU is held off meanwhile). Safe in a signal handler.
int set_terminal_settings(const termios& settings);

}  // namespace quombel
