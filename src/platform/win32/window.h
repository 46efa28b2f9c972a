#pragma once
// The window that shows the picture and takes the keyboard: the program's
// own (a 640 x 480 client area at first, resizable, Alt+Enter for the whole
// screen), the screen saver's over every monitor, or the preview drawn into
// the settings dialog's little window.

#include <windows.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/frame/frame_convert.h"
#include "platform/frame/frame_pace.h"
#include "platform/frame/window_scale.h"
#include "platform/platform.h"
#include "platform/win32/win32_keys.h"

namespace quombel {

enum class WindowMode {
  own,          // a window on the desktop
  full_screen,  // the same, on its monitor's whole area
  saver,        // the screen saver: every monitor, no pointer, any input ends it
  preview,      // the screen saver drawn into another program's window
};

struct WindowPlace {
  WindowMode mode = WindowMode::own;
  HWND parent = nullptr;  // the preview's window
};

struct Window {
  HWND handle = nullptr;
  HDC dc = nullptr;  // the window's own, for its lifetime
  WindowPlace place;
  DisplaySource source;
  FramePalette colours{};
  std::vector<std::uint32_t> pixels;  // the picture as last shown, at its own size
  std::vector<std::uint8_t> shown;    // its attributes
  RowBands bands{};
  FramePace pace;
  bool drawn_once = false;
  bool close_requested = false;
  bool input_ends = false;  // the screen saver's: a key, a click or a real move ends it
  std::optional<POINT> first_pointer;
  bool full_screen = false;
  RECT restored_rect{};
  Win32KeyReader keys;
  std::deque<KeyPress>* queue = nullptr;
};

bool window_is_open(const Window& window);

// Makes the window and shows the picture; false with a one-line reason.
bool open_window(Window& window, const DisplaySource& source, const WindowPlace& place,
                 std::deque<KeyPress>& queue, std::string& reason);
void close_window(Window& window);

// Takes every waiting message of the thread: keys into the queue, a close
// request, the window painted again.
void take_window_messages(Window& window);

// Shows the picture if it changed since it was last shown: at once, or only
// when a frame period has passed since then (window_paint.cpp).
void refresh_window(Window& window, MonotonicTime now, Refresh refresh);
std::optional<MonotonicTime> window_refresh_due(const Window& window);

// The preview's place in a window of this size: the largest rectangle of the
// picture's shape that fits, centred, at least a pixel each way.
ScreenRect preview_rect(int area_width, int area_height);

}  // namespace quombel
