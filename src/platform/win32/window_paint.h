#pragma once
// The window's painting: the picture's changed rows made pixels and put in
// place, magnified by a whole factor, or scaled whole into the preview; the
// frames paced as every backend's (refresh_window, window_refresh_due, in
// window.h with the window itself).

#include "platform/win32/window.h"

namespace quombel {

// The whole of one of its windows: the picture as last shown and its black border.
void paint_whole(const Win32Window& window, HWND handle, HDC dc);

}  // namespace quombel
