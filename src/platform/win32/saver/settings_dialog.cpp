/*
 * Shows four labelled fields with OK and Cancel in a plain window and runs its own message loop
 * until they are answered. run_settings_dialog keeps the Dialog state on its stack and hangs its
 * address on the window, where dialog_procedure finds it. OK goes to take, which fills in taken
 * once no answer is refused; Cancel and closing set done alone. The loop watches done, and the
 * result is whatever taken then holds.
 */
#include "platform/win32/saver/settings_dialog.h"

#include <commctrl.h>

namespace quombel {

namespace {

constexpr wchar_t kClassName[] = L"quombel settings";
constexpr int kFirstEdit = 100;
constexpr int kMargin = 12;
constexpr int kLabelWidth = 200;
constexpr int kEditWidth = 90;
constexpr int kRowHeight = 28;
constexpr int kButtonWidth = 80;
constexpr wchar_t kCentredMark[] = L"quombel centred";

struct Dialog {
  HWND handle = nullptr;
  std::array<HWND, 4> edits{};
  const AnswerFault* fault = nullptr;
  std::optional<SaverAnswers> taken;
  bool done = false;
};

// Widens char by char without decoding, so the text has to be ASCII.
std::wstring wide(std::string_view text) {
  return std::wstring(text.begin(), text.end());
}

// Reads at most 254 characters a field, as the count given to Windows includes the closing null. A
// character beyond ASCII becomes '?', so the fault function sees it as that.
SaverAnswers answers_in(const Dialog& dialog) {
  SaverAnswers answers;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    wchar_t text[256] = {};
    GetWindowTextW(dialog.edits[i], text, 255);
    for (const wchar_t* c = text; *c != 0; ++c) {
      answers[i].push_back(*c < 128 ? static_cast<char>(*c) : '?');
    }
  }
  return answers;
}

// A message box appears centred on the screen: it is moved over the window
// that owns it as it first becomes active.
LRESULT CALLBACK centre_box(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wparam);
    HWND owner = GetWindow(box, GW_OWNER);
    // The mark lets a box be moved at its first activation only; one the user has dragged since
    // stays where it is.
    if (owner != nullptr && GetPropW(box, kCentredMark) == nullptr) {
      SetPropW(box, kCentredMark, box);
      RECT over{};
      RECT own{};
      GetWindowRect(owner, &over);
      GetWindowRect(box, &own);
      const int width = own.right - own.left;
      const int height = own.bottom - own.top;
      // With an owner from 100 to 500 and a box 200 wide, the left edge is (600 - 200) / 2 = 200,
      // which leaves 100 on either side.
      SetWindowPos(box, nullptr, (over.left + over.right - width) / 2,
                   (over.top + over.bottom - height) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

void warn_over(HWND owner, const std::string& text) {
  // The hook covers this thread only, and only while the box is up. If it cannot be set, the box
  // still shows, just not moved.
  HHOOK hook = SetWindowsHookExW(WH_CBT, centre_box, nullptr, GetCurrentThreadId());
  MessageBoxW(owner, wide(text).c_str(), L"quombel", MB_OK | MB_ICONWARNING);
  if (hook != nullptr) UnhookWindowsHookEx(hook);
}

// Checks the answers in order and stops at the first one refused, leaving taken and done as they
// were, so that the dialog goes on.
void take(Dialog& dialog) {
  const SaverAnswers answers = answers_in(dialog);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const std::string fault = (*dialog.fault)(i, answers[i]);
    if (fault.empty()) continue;
    warn_over(dialog.handle, fault);
    // The answer refused is the one to type again.
    SetFocus(dialog.edits[i]);
    // Selects the whole text, so that typing replaces it.
    SendMessageW(dialog.edits[i], EM_SETSEL, 0, -1);
    return;
  }
  dialog.taken = answers;
  dialog.done = true;
}

LRESULT CALLBACK dialog_procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null for the messages sent while the window is being created and destroyed, which get the
  // default handling.
  auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
  if (dialog != nullptr) {
    switch (message) {
      case WM_COMMAND:
        // Enter and Escape arrive here too, as IsDialogMessageW turns them into IDOK and IDCANCEL.
        // The fields' own notices carry ids from kFirstEdit up and match neither.
        if (LOWORD(wparam) == IDOK) take(*dialog);
        if (LOWORD(wparam) == IDCANCEL) dialog->done = true;
        return 0;
      case WM_CLOSE:
        // The window is not destroyed here: run_settings_dialog does that after its loop.
        dialog->done = true;
        return 0;
      default:
        break;
    }
  }
  return DefWindowProcW(handle, message, wparam, lparam);
}

HWND child(HWND parent, const wchar_t* kind, const std::wstring& text, DWORD style, int x, int y,
           int width, int height, int id) {
  HWND made = CreateWindowExW(kind == std::wstring_view(L"EDIT") ? WS_EX_CLIENTEDGE : 0, kind,
                              text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                              parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr);
  SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  return made;
}

}  // namespace

std::optional<SaverAnswers> run_settings_dialog(HWND owner,
                                                const std::array<std::string, 4>& labels,
                                                const SaverAnswers& answers,
                                                const AnswerFault& fault) {
  // The controls in the look the program's manifest asks for (common controls 6).
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = dialog_procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));  // the program's, when it has one
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  // On a second run the class is already there: this call fails and the first registration serves.
  RegisterClassExW(&wc);

  const int width = kMargin * 3 + kLabelWidth + kEditWidth;
  const int height = kMargin * 3 + kRowHeight * 5;
  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_POPUP | WS_VISIBLE;
  // The size worked out above, 326 by 176, is for the inside; this adds the caption and borders
  // around it.
  RECT frame{0, 0, width, height};
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
  Dialog dialog;
  dialog.fault = &fault;
  dialog.handle =
      CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, L"quombel settings", style, CW_USEDEFAULT,
                      CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, owner,
                      nullptr, GetModuleHandleW(nullptr), nullptr);
  if (dialog.handle == nullptr) return std::nullopt;
  SetWindowLongPtrW(dialog.handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&dialog));
  for (int i = 0; i < 4; ++i) {
    // The rows start at 12, 40, 68 and 96, and the buttons at 136, which leaves a margin of 12
    // below them.
    const int y = kMargin + i * kRowHeight;
    child(dialog.handle, L"STATIC", wide(labels[i]), SS_LEFT, kMargin, y + 3, kLabelWidth,
          kRowHeight - 6, -1);
    dialog.edits[i] =
        child(dialog.handle, L"EDIT", wide(answers[i]), WS_TABSTOP | ES_AUTOHSCROLL,
              kMargin * 2 + kLabelWidth, y, kEditWidth, kRowHeight - 6, kFirstEdit + i);
  }
  const int buttons_y = kMargin * 2 + kRowHeight * 4;
  child(dialog.handle, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON,
        width - kMargin * 2 - kButtonWidth * 2, buttons_y, kButtonWidth, kRowHeight, IDOK);
  child(dialog.handle, L"BUTTON", L"Cancel", WS_TABSTOP | BS_PUSHBUTTON,
        width - kMargin - kButtonWidth, buttons_y, kButtonWidth, kRowHeight, IDCANCEL);
  // Keeps the owner from taking input, as a modal dialog would.
  if (owner != nullptr) EnableWindow(owner, FALSE);
  SetFocus(dialog.edits[0]);
  SendMessageW(dialog.edits[0], EM_SETSEL, 0, -1);

  MSG message;
  while (!dialog.done && GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Handles Tab, Enter and Escape; a message it has used must not be dispatched again.
    if (IsDialogMessageW(dialog.handle, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // Enabled before the dialog goes, since Windows would otherwise pass activation to some other
  // window than a disabled owner.
  if (owner != nullptr) EnableWindow(owner, TRUE);
  // Unhooks the state on the stack before the messages that destruction sends.
  SetWindowLongPtrW(dialog.handle, GWLP_USERDATA, 0);
  DestroyWindow(dialog.handle);
  return dialog.taken;
}

}  // namespace quombel
