// What the Screen Saver Settings dialog does with a screen saver's preview:
// a little window, the saver started with /p and that window's handle, and
// later the window destroyed, which must end the saver.
//
//     preview_host SAVER.scr MILLISECONDS
//
// Prints one line per check ("ok ..." or "FAIL ...") and ends with status 0
// when every check held.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

int failures = 0;

void check(bool condition, const char* what) {
  std::printf("%s %s\n", condition ? "ok  " : "FAIL", what);
  std::fflush(stdout);
  if (!condition) ++failures;
}

// Runs the thread's messages for a while, as the dialog would.
void pump(DWORD milliseconds) {
  const DWORD end = GetTickCount() + milliseconds;
  for (DWORD now = GetTickCount(); now < end; now = GetTickCount()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fputs("usage: preview_host SAVER.scr MILLISECONDS\n", stderr);
    return 2;
  }
  const DWORD run_for = static_cast<DWORD>(_wtoi(argv[2]));
  HWND host = CreateWindowExW(0, L"STATIC", L"preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                              40, 300, 240, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  HWND monitor = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 70, 40, 152, 112, host,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
  check(host != nullptr && monitor != nullptr, "the preview's window is made");

  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\" /p " +
                         std::to_wstring(reinterpret_cast<std::uintptr_t>(monitor));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &process) != 0;
  check(started, "the saver starts with /p");
  if (!started) return 1;

  pump(run_for);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  check(status == STILL_ACTIVE, "the saver runs while its window is there");
  HWND drawn = FindWindowExW(monitor, nullptr, L"quombel", nullptr);
  check(drawn != nullptr, "the saver's window is a child of the preview's");
  check(drawn != nullptr && IsWindowVisible(drawn), "the saver's window is shown");

  DestroyWindow(host);
  const DWORD ended = WaitForSingleObject(process.hProcess, 10'000);
  check(ended == WAIT_OBJECT_0, "the saver ends once its window is destroyed");
  GetExitCodeProcess(process.hProcess, &status);
  std::printf("status %lu\n", static_cast<unsigned long>(status));
  check(status == 0, "the saver ends with status 0");
  if (ended != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return failures == 0 ? 0 : 1;
}
