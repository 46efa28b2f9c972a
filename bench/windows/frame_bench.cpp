// The Windows window's frames: the CPU of the whole process (all threads,
// Wine's drawing into X included; the X server's own work not counted) per
// frame shown, for a whole changed picture and for one changed text row,
// at scale 1 and 2. Run under Wine by bench/run, beside the desktop's
// BM_ShowFrame figures.
//
//     frame_bench [FRAMES]      prints: whole/1 NS, row/1 NS, whole/2 NS, row/2 NS

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/win32/window.h"
#include "services/screen/picture.h"

namespace {

double process_cpu_ns() {
  FILETIME created, ended, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return 100.0 * static_cast<double>(ticks(kernel) + ticks(user));  // 100 ns ticks
}

// The picture is the program's own record, and each change stamps the rows it
// wrote as the drawing services do, so that a frame compares only those.
struct Shown {
  quombel::Picture picture;
  quombel::Win32Window window;
  std::deque<quombel::KeyPress> keys;

  bool open(int scale) {
    quombel::DisplaySource source;
    source.attributes = picture.pixels.data();
    source.revision = &picture.revision;
    source.palette = quombel::kPalette;
    source.row_stamps = picture.row_stamps.data();
    std::string reason;
    if (!quombel::open_window(window, source, quombel::WindowPlacement{}, keys, reason)) {
      std::fprintf(stderr, "%s\n", reason.c_str());
      return false;
    }
    RECT frame{0, 0, quombel::kPictureWidth * scale, quombel::kPictureHeight * scale};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    SetWindowPos(window.handle, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    for (int i = 0; i < 20; ++i) {
      quombel::take_window_messages(window);
      Sleep(5);
    }
    return true;
  }

  // CPU per frame, each frame with these rows changed.
  double frames(int count, int first_row, int rows) {
    const double begun = process_cpu_ns();
    for (int i = 0; i < count; ++i) {
      for (int y = first_row; y < first_row + rows; ++y) {
        picture.pixels[y * quombel::kPictureWidth + 17] ^= 1;
      }
      quombel::mark_rows_written(picture, first_row, first_row + rows);
      quombel::refresh_window(window, std::chrono::steady_clock::now(), quombel::Refresh::at_once);
    }
    return (process_cpu_ns() - begun) / count;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
  for (const int scale : {1, 2}) {
    Shown shown;
    if (!shown.open(scale)) return 1;
    shown.frames(count / 10, 0, quombel::kPictureHeight);  // warm up
    // The least of a few rounds: the one that others on the machine disturbed least.
    double whole = 1e18;
    double row = 1e18;
    for (int round = 0; round < 5; ++round) {
      whole = std::min(whole, shown.frames(count, 0, quombel::kPictureHeight));
      row = std::min(row, shown.frames(count * 4, 160, 16));
    }
    std::printf("whole/%d %.0f\nrow/%d %.0f\n", scale, whole, scale, row);
    quombel::close_window(shown.window);
  }
  return 0;
}
