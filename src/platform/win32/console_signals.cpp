#include "platform/win32/console_signals.h"

#include <atomic>

namespace quombel {

namespace {

constexpr int kSigHup = 1;
constexpr int kSigInt = 2;
constexpr int kSigTerm = 15;

// The one record of the console watch: the handler runs on a thread the
// system starts, with no way to reach the platform.
struct ConsoleWatch {
  std::atomic<int> signal{0};
  HANDLE event = nullptr;
  bool watching = false;
};
ConsoleWatch watch;

BOOL WINAPI on_console_event(DWORD event) {
  const int number = signal_for_console_event(event);
  if (number == 0) return FALSE;
  int none = 0;
  watch.signal.compare_exchange_strong(none, number);
  SetEvent(watch.event);
  return TRUE;
}

}  // namespace

int signal_for_console_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return kSigInt;
    case CTRL_CLOSE_EVENT:
      return kSigHup;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      return kSigTerm;
    default:
      return 0;
  }
}

HANDLE console_signal_event() {
  if (watch.event == nullptr) watch.event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return watch.event;
}

void watch_console_signals() {
  console_signal_event();
  if (watch.watching) return;
  // A program started without a console may have been started ignoring Ctrl+C.
  SetConsoleCtrlHandler(nullptr, FALSE);
  watch.watching = SetConsoleCtrlHandler(on_console_event, TRUE) != 0;
}

void stop_watching_console_signals() {
  if (watch.watching) SetConsoleCtrlHandler(on_console_event, FALSE);
  watch.watching = false;
}

int console_signal() {
  return watch.signal.load();
}

}  // namespace quombel
