/*
 * Makes, runs and closes the window in each of its placements. Every HWND made here carries a
 * pointer to one shared Win32Window in GWLP_USERDATA, through which the window procedure finds its
 * state; while that slot is empty, messages get the system's default handling. The procedure
 * closes nothing itself: it sets close_requested or feeds the key queue, and close_window does the
 * destroying. Messages are taken on the thread that made the windows, by take_window_messages.
 */
#include "platform/win32/window.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/frame/frame_palette.h"
#include "platform/win32/window_paint.h"

namespace quombel {

namespace {

constexpr wchar_t kClassName[] = L"quombel";
constexpr wchar_t kTitle[] = L"quombel";
constexpr DWORD kOwnStyle = WS_OVERLAPPEDWINDOW;
// Windows sends a pointer move when the saver's window appears, and a hand
// resting on the mouse makes small ones: only a larger move is the user's.
constexpr int kPointerSlack = 4;

// Null until the pointer is stored after CreateWindowExW returns, and again once the window is
// being taken down.
Win32Window* window_of(HWND handle) {
  return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

// GetKeyState answers as of the message last taken, not this instant, so a quickly released Shift
// still counts for its key. The high bit means held down; the low bit is the toggle, which is what
// matters for Num Lock.
Win32Modifiers held_modifiers() {
  const auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
  return Win32Modifiers{down(VK_SHIFT), down(VK_CONTROL), down(VK_MENU), down(VK_LMENU),
                        (GetKeyState(VK_NUMLOCK) & 1) != 0};
}

// Unpacks a key message: bits 16 to 23 of lparam are the scan code, bit 24 marks an extended key.
// For example, 0x011D0001 gives scan 0x1D, extended: the right Ctrl.
Win32Key key_of(WPARAM wparam, LPARAM lparam) {
  Win32Key key;
  key.virtual_key = static_cast<unsigned>(wparam);
  key.scan = static_cast<unsigned>((lparam >> 16) & 0xFF);
  key.extended = ((lparam >> 24) & 1) != 0;
  // The mask drops the top bit, by which MapVirtualKeyW marks a dead key, and leaves the plain
  // character.
  key.layout_character = MapVirtualKeyW(key.virtual_key, MAPVK_VK_TO_CHAR) & 0x7FFF;
  return key;
}

// Goes between the framed window and a bare one over its monitor. The full_screen flag flips last,
// so messages sent from inside SetWindowPos still see the former state.
void switch_full_screen(Win32Window& window) {
  HWND handle = window.handle;
  if (!window.full_screen) {
    // Taken before the style and size change, as this is the rectangle the way back returns to.
    GetWindowRect(handle, &window.restored_rect);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &monitor);
    // The monitor's whole area, not its work area, so the taskbar is covered too.
    const RECT& r = monitor.rcMonitor;
    // The new style replaces all the bits, so WS_VISIBLE must be given again. SWP_FRAMECHANGED
    // below makes the system work out the frame anew; without it the old border could linger.
    SetWindowLongPtrW(handle, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    SetWindowPos(handle, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
  } else {
    const RECT& r = window.restored_rect;
    SetWindowLongPtrW(handle, GWL_STYLE, kOwnStyle | WS_VISIBLE);
    SetWindowPos(handle, HWND_NOTOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
  }
  window.full_screen = !window.full_screen;
  InvalidateRect(handle, nullptr, FALSE);
}

// The screen saver ends on the user's first sign of life.
bool ends_saver(Win32Window& window, HWND handle, UINT message, LPARAM lparam) {
  // Key releases are not in the list: the key that started the saver may still be on its way up.
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      return true;
    case WM_MOUSEMOVE: {
      // On the screen, as each monitor has its own window.
      POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      ClientToScreen(handle, &at);
      // The first move only sets the point of reference, which all the saver's windows share.
      if (!window.first_pointer) {
        window.first_pointer = at;
        return false;
      }
      // Measured from the first position, not the last, so a slow drift adds up. From x = 500, a
      // move to 504 is ignored and one to 505 ends the saver.
      return std::abs(at.x - window.first_pointer->x) > kPointerSlack ||
             std::abs(at.y - window.first_pointer->y) > kPointerSlack;
    }
    default:
      return false;
  }
}

LRESULT CALLBACK window_procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  Win32Window* window = window_of(handle);
  if (window == nullptr) return DefWindowProcW(handle, message, wparam, lparam);
  // Asked before the switch, so input that ends the saver never reaches the key reader.
  if (window->input_ends && ends_saver(*window, handle, message, lparam)) {
    window->close_requested = true;
    return 0;
  }
  switch (message) {
    // Returning 0 without the default handling keeps the window alive until close_window is
    // called.
    case WM_CLOSE:
      window->close_requested = true;
      return 0;
    case WM_DESTROY:
      // The preview's owner took its window away, and ours with it.
      if (window->place.kind == WindowKind::preview) window->close_requested = true;
      // The windows on other monitors come through here as well, and only the main one may clear
      // the shared handle. A null handle makes window_is_open false, which stops further drawing.
      if (handle == window->handle) {
        window->handle = nullptr;
        window->dc = nullptr;
      }
      SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(handle, &paint);
      // Before the first refresh there is no picture to show. BeginPaint and EndPaint are still
      // needed: they validate the area, and without them WM_PAINT would keep coming.
      if (window->drawn_once) paint_whole(*window, handle, dc);
      EndPaint(handle, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the painting covers every pixel
    case WM_SETCURSOR:
      // The whole screen is the picture's, as on Linux: no pointer over it.
      if ((window->place.kind == WindowKind::saver || window->full_screen) &&
          LOWORD(lparam) == HTCLIENT) {
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    case WM_GETMINMAXINFO:
      // The program's own window keeps room for the whole picture.
      if (window->place.kind != WindowKind::saver && window->place.kind != WindowKind::preview &&
          !window->full_screen) {
        RECT frame{0, 0, kPictureWidth, kPictureHeight};
        AdjustWindowRectEx(&frame, kOwnStyle, FALSE, 0);
        auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
        // The limit is on the outer size, so the frame is added around the picture's client area.
        limits->ptMinTrackSize = POINT{frame.right - frame.left, frame.bottom - frame.top};
        return 0;
      }
      break;
    case WM_SIZE:
      // Scale and borders both follow from the client size, so changed rows alone would not do:
      // everything is painted again.
      InvalidateRect(handle, nullptr, FALSE);
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 29 is set while Alt is held; bit 30, tested below, when the key was already down.
      if (wparam == VK_RETURN && (lparam & (1 << 29)) != 0) {
        if (window->place.kind == WindowKind::own ||
            window->place.kind == WindowKind::full_screen) {
          if ((lparam & (1 << 30)) == 0) switch_full_screen(*window);  // not a repeat
        }
        return 0;
      }
      // The default handling turns it into WM_CLOSE, which comes back here as a close request.
      if (wparam == VK_F4) break;  // Alt+F4 closes, as everywhere on the desktop
      [[fallthrough]];
    case WM_KEYDOWN:
      if (window->place.kind != WindowKind::preview) {
        read_win32_key_down(window->keys, key_of(wparam, lparam), held_modifiers(), *window->queue);
      }
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      settle_win32_keys(window->keys, *window->queue);
      return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
      if (window->place.kind != WindowKind::preview) {
        // The window class is a Unicode one, so wparam holds one UTF-16 unit.
        read_win32_character(window->keys, static_cast<char16_t>(wparam), *window->queue);
      }
      return 0;
    case WM_SYSCOMMAND:
      // F10 and a lone Alt would open the window menu and stop the drawing.
      if ((wparam & 0xFFF0) == SC_KEYMENU) return 0;
      // The system uses the low four bits of wparam itself, hence the mask. A running saver
      // swallows the request to start the screen saver.
      if (window->place.kind == WindowKind::saver && (wparam & 0xFFF0) == SC_SCREENSAVE) return 0;
      break;
    default:
      break;
  }
  return DefWindowProcW(handle, message, wparam, lparam);
}

// Registers the class once for the process. Only success is remembered, so a failure is tried
// again at the next opening.
bool register_class() {
  static bool registered = false;
  if (registered) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // A device context of its own, kept: each frame then draws without
  // asking the system for one (under Wine, a call to its server).
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  wc.lpfnWndProc = window_procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = nullptr;
  wc.lpszClassName = kClassName;
  wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  registered = RegisterClassExW(&wc) != 0;
  return registered;
}

BOOL CALLBACK add_monitor(HMONITOR, HDC, LPRECT area, LPARAM rects) {
  reinterpret_cast<std::vector<RECT>*>(rects)->push_back(*area);
  return TRUE;
}

// Every monitor's rectangle on the virtual screen, the primary one first;
// the whole virtual screen when none is told.
std::vector<RECT> monitor_rects() {
  std::vector<RECT> rects;
  EnumDisplayMonitors(nullptr, nullptr, add_monitor, reinterpret_cast<LPARAM>(&rects));
  // Windows puts the primary monitor's top left corner at the origin of the virtual screen.
  const auto primary = std::find_if(rects.begin(), rects.end(),
                                    [](const RECT& r) { return r.left == 0 && r.top == 0; });
  // Moves the primary to the front and keeps the others in order: A, B, P, C becomes P, A, B, C.
  if (primary != rects.end()) std::rotate(rects.begin(), primary, primary + 1);
  // Keeps the list from being empty, since create_window takes its front. The virtual screen's
  // origin can be negative, with a monitor left of the primary.
  if (rects.empty()) {
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    rects.push_back(RECT{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                         y + GetSystemMetrics(SM_CYVIRTUALSCREEN)});
  }
  return rects;
}

HWND saver_window(const RECT& monitor) {
  return CreateWindowExW(WS_EX_TOPMOST, kClassName, kTitle, WS_POPUP, monitor.left, monitor.top,
                         monitor.right - monitor.left, monitor.bottom - monitor.top, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Returns the main window, or null on failure; the saver's further windows go into other_monitors.
// All are made hidden except the preview's parentage aside, and open_window shows them.
HWND create_window(Win32Window& window) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  switch (window.place.kind) {
    case WindowKind::own:
    // Full screen starts as the ordinary framed window, so that Alt+Enter has a size and place to
    // go back to.
    case WindowKind::full_screen: {
      RECT frame{0, 0, kPictureWidth, kPictureHeight};
      AdjustWindowRectEx(&frame, kOwnStyle, FALSE, 0);
      return CreateWindowExW(0, kClassName, kTitle, kOwnStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                             frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                             instance, nullptr);
    }
    case WindowKind::saver: {
      const std::vector<RECT> monitors = monitor_rects();
      for (std::size_t i = 1; i < monitors.size(); ++i) {
        Win32Pane pane{saver_window(monitors[i]), nullptr};
        // A monitor whose window cannot be made is left out, and the saver runs on the others.
        if (pane.handle == nullptr) continue;
        SetWindowLongPtrW(pane.handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&window));
        pane.dc = GetDC(pane.handle);
        window.other_monitors.push_back(pane);
      }
      return saver_window(monitors.front());
    }
    case WindowKind::preview: {
      RECT area{};
      GetClientRect(host_window(window.place), &area);
      return CreateWindowExW(0, kClassName, kTitle, WS_CHILD, 0, 0, area.right, area.bottom,
                             host_window(window.place), nullptr, instance, nullptr);
    }
  }
  return nullptr;
}

}  // namespace

bool window_is_open(const Win32Window& window) {
  return window.handle != nullptr;
}

bool open_window(Win32Window& window, const DisplaySource& source, const WindowPlacement& place,
                 std::deque<KeyPress>& queue, std::string& reason) {
  if (window_is_open(window)) return true;
  if (source.attributes == nullptr || source.revision == nullptr) {
    reason = "cannot open a window: there is no picture to show";
    return false;
  }
  if (place.kind == WindowKind::preview && !IsWindow(host_window(place))) {
    reason = "cannot draw the preview: its window is gone";
    return false;
  }
  if (!register_class()) {
    reason = "cannot open a window: its class cannot be registered";
    return false;
  }
  // All state is set before create_window, which reads the placement and adds to other_monitors.
  window.place = place;
  window.source = source;
  window.colours = pack_palette(source.palette, kXrgbShifts);
  window.pixels.assign(static_cast<std::size_t>(kPictureWidth) * kPictureHeight, 0);
  window.shown.assign(static_cast<std::size_t>(kPictureWidth) * kPictureHeight, 0);
  window.shown_rows = SeenRows{};
  window.pace.shown_revision.reset();
  window.drawn_once = false;
  window.close_requested = false;
  window.input_ends = place.kind == WindowKind::saver;
  window.first_pointer.reset();
  window.full_screen = false;
  window.keys = Win32KeyReader{};
  // Kept as a pointer: the caller's queue must outlive the open window.
  window.queue = &queue;
  window.handle = create_window(window);
  if (window.handle == nullptr) {
    reason = "cannot open a window (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  // From here on messages find their state. The Win32Window must stay at this address while it is
  // open.
  SetWindowLongPtrW(window.handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&window));
  window.dc = GetDC(window.handle);
  if (place.kind == WindowKind::full_screen) switch_full_screen(window);
  for (const Win32Pane& pane : window.other_monitors) ShowWindow(pane.handle, SW_SHOW);
  ShowWindow(window.handle, place.kind == WindowKind::saver ? SW_SHOW : SW_SHOWNORMAL);
  // The preview must not take the focus from the dialog it sits in.
  if (place.kind != WindowKind::preview) SetForegroundWindow(window.handle);
  refresh_window(window, std::chrono::steady_clock::now(), Refresh::at_once);
  return true;
}

void close_window(Win32Window& window) {
  for (const Win32Pane& pane : window.other_monitors) {
    // Detached first, so the WM_DESTROY sent from inside DestroyWindow no longer touches the
    // shared state.
    SetWindowLongPtrW(pane.handle, GWLP_USERDATA, 0);
    ReleaseDC(pane.handle, pane.dc);
    DestroyWindow(pane.handle);
  }
  window.other_monitors.clear();
  if (!window_is_open(window)) return;
  HWND handle = window.handle;
  SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
  ReleaseDC(handle, window.dc);
  window.handle = nullptr;
  window.dc = nullptr;
  DestroyWindow(handle);
}

void take_window_messages(Win32Window& window) {
  MSG message;
  // A null window handle takes messages for all the thread's windows, the other monitors'
  // included, and PeekMessageW returns at once when none waits.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      window.close_requested = true;
      continue;
    }
    // Posts the character message before the key press is dispatched, so this same loop still
    // picks it up. Keys are therefore settled only after the loop has run dry.
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (window.queue != nullptr) settle_win32_keys(window.keys, *window.queue);
  if (window.place.kind == WindowKind::preview && !IsWindow(host_window(window.place))) {
    window.close_requested = true;
  }
}

}  // namespace quombel
