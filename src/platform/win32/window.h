#pragma once
// The window that shows the picture and takes the keyboard: the program's
// own (a 640 x 480 client area at first, resizable, Alt+Enter for the whole
// screen), the screen saver's on every monitor (one window each, so that each
// is its monitor's full screen at its own size and scale), or the preview drawn into
// the settings dialog's little window.

#include <windows.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/frame/frame_convert.h"
#include "platform/frame/frame_pace.h"
#include "platform/frame/row_stamps.h"
#include "platform/frame/window_scale.h"
#include "platform/platform.h"
#include "platform/win32/record/win32_recorder.h"
#include "platform/win32/win32_keys.h"
#include "platform/window_kind.h"

namespace quombel {

// The preview's parent: the settings dialog's little window.
inline HWND host_window(const WindowPlacement& place) {
  return reinterpret_cast<HWND>(place.host);
}

// The screen saver's window on a monitor after the first, showing the same
// picture at that monitor's own scale.
struct Win32Pane {
  HWND handle = nullptr;
  HDC dc = nullptr;
};

struct Win32Window {
  HWND handle = nullptr;  // the screen saver's on the first monitor
  HDC dc = nullptr;       // the window's own, for its lifetime
  std::vector<Win32Pane> other_monitors;
  WindowPlacement place;
  DisplaySource source;
  FramePalette colours{};
  std::vector<std::uint32_t> pixels;  // the picture as last shown, at its own size
  std::vector<std::uint8_t> shown;    // its attributes
  SeenRows shown_rows;                // their rows' stamps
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
  Win32Recorder* recording = nullptr;  // where each frame shown is recorded, if anywhere
};

bool window_is_open(const Win32Window& window);

// Makes the window and shows the picture; false with a one-line reason.
bool open_window(Win32Window& window, const DisplaySource& source, const WindowPlacement& place,
                 std::deque<KeyPress>& queue, std::string& reason);
void close_window(Win32Window& window);

// Takes every waiting message of the thread: keys into the queue, a close
// request, the window painted again.
void take_window_messages(Win32Window& window);

// Shows the picture if it changed since it was last shown: at once, or only
// when a frame period has passed since then (window_paint.cpp), and hands
// the frame shown to the recording, if there is one; the one line of a
// recording that stops goes to standard error, and the run goes on.
void refresh_window(Win32Window& window, MonotonicTime now, Refresh refresh);
std::optional<MonotonicTime> window_refresh_due(const Win32Window& window);

// The preview's place in a window of this size: the largest rectangle of the
// picture's shape that fits, centred, at least a pixel each way.
ScreenRect preview_rect(int area_width, int area_height);

}  // namespace quombel
