#pragma once
// The window's pixels handed to the compositor in shared memory. The program
// writes the rows that changed into a buffer of its own and names them to the
// compositor. A buffer stays the compositor's until it gives it back, so there
// are two, each remembering the attributes drawn into it: one shown, one to
// draw the next frame in. A third would only be drawn while the compositor
// has yet to show the last, and would hold as much memory again as the
// program's own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/frame/window_scale.h"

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
  bool busy = false;                // the compositor's until it releases it
  std::vector<std::uint8_t> drawn;  // the attributes as drawn into it; empty before the first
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
void attach_wayland_buffer(wl_surface* surface, WaylandBuffer& buffer, const ScreenRect* changed,
                           int count);

}  // namespace quombel
