#pragma once
// The picture's pixels handed to the compositor in shared memory. The program
// writes the rows that changed into a buffer of its own and names them to the
// compositor. A buffer stays the compositor's until it gives it back, so there
// are two, each knowing the picture's rows that changed since it was drawn:
// one shown, one to draw the next frame in. A third would only be drawn while
// the compositor has yet to show the last, and would hold as much memory
// again as the program's own. The black of the window around the picture is
// a buffer of zeros the program never maps.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

#include "platform/frame/frame_convert.h"

struct wl_buffer;
struct wl_shm;
struct wl_surface;

namespace quombel {

struct WaylandBuffer {
  wl_buffer* buffer = nullptr;
  std::uint32_t* pixels = nullptr;  // XRGB, width a row
  std::size_t bytes = 0;
  int width = 0;
  int height = 0;
  bool busy = false;                       // the compositor's until it releases it
  bool drawn = false;                      // the picture has been drawn into it whole
  std::bitset<kPictureHeight> stale_rows;  // the picture's rows changed since it was drawn
};

inline constexpr int kWaylandBufferCount = 2;

struct WaylandBuffers {
  wl_shm* shm = nullptr;  // the compositor's shared memory, bound by the window
  std::array<WaylandBuffer, kWaylandBufferCount> buffers{};
};

// Lets every buffer go; the compositor keeps what it holds of their memory.
void let_go_wayland_buffers(WaylandBuffers& buffers);

// A buffer of this size (device pixels) that the compositor does not hold,
// made when needed; buffers of another size are let go. Nothing when all are
// held or memory cannot be had. Releases come with the connection's events.
WaylandBuffer* free_wayland_buffer(WaylandBuffers& buffers, int width, int height);

// Gives the buffer to the compositor as the surface's picture, naming the
// rectangles (in the buffer's pixels) that changed since the last one it was
// given; the caller commits the surface.
// Marks the picture's rows in the bands as changed in every buffer.
void note_changed_rows(WaylandBuffers& buffers, const RowBand* bands, int count);

// A buffer of this size whose pixels are all black (XRGB zeros), for a
// surface that is never drawn; none when memory cannot be had. Its memory is
// never touched, so its pages are the compositor's alone to read.
wl_buffer* make_black_buffer(wl_shm* shm, int width, int height);

void attach_wayland_buffer(wl_surface* surface, WaylandBuffer& buffer, const ScreenRect* changed,
                           int count);

}  // namespace quombel
