#pragma once
// The console's requests to end (Ctrl+C, Ctrl+Break, its window closed, the
// user logging off), taken as the signals the Linux program ends on: noted,
// for the program to end in its own time, with a status of 128 + the number.

#include <windows.h>

namespace quombel {

// SIGINT for Ctrl+C and Ctrl+Break, SIGHUP when the console goes, SIGTERM
// when the session ends; 0 for an event that asks nothing.
int signal_for_console_event(DWORD event);

// Starts and stops watching; the event handle is set when a request comes.
void watch_console_signals();
void stop_watching_console_signals();
int console_signal();
HANDLE console_signal_event();

}  // namespace quombel
