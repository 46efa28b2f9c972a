#pragma once
// The window's pixels handed to a Wayland compositor in shared memory. SDL's
// Wayland driver gives a window no surface of its own to draw in, and its
// renderers are GL, which without a GPU is a rasteriser on the CPU. Here the
// program writes the rows that changed into a buffer of its own and names
// them to the compositor, as it does with an X window's surface. A buffer
// stays the compositor's until it gives it back, so there are a few, each
// remembering the attributes drawn into it.

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct wl_buffer;
struct wl_display;
struct wl_event_queue;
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

inline constexpr int kWaylandBufferCount = 3;

struct WaylandBuffers {
  wl_display* display = nullptr;
  wl_surface* surface = nullptr;    // the window's, SDL's own
  wl_event_queue* queue = nullptr;  // the buffers' events, apart from SDL's
  wl_shm* shm = nullptr;
  std::array<WaylandBuffer, kWaylandBufferCount> buffers{};
};

// Whether the window is on SDL's Wayland driver.
bool on_wayland(SDL_Window* window);

// Binds the compositor's shared memory for the window; false when it has none.
bool open_wayland_buffers(WaylandBuffers& buffers, SDL_Window* window);
void close_wayland_buffers(WaylandBuffers& buffers);
bool wayland_buffers_open(const WaylandBuffers& buffers);

// A buffer of this size that the compositor does not hold, made when needed;
// buffers of another size are let go. Nothing when all are held or memory
// cannot be had.
WaylandBuffer* free_wayland_buffer(WaylandBuffers& buffers, int width, int height);

// Gives the buffer to the compositor as the window's picture, naming the
// rectangles that changed since the last one it was given.
void show_wayland_buffer(WaylandBuffers& buffers, WaylandBuffer& buffer, const SDL_Rect* changed,
                         int count);

// Whether the connection to the compositor is broken.
bool wayland_connection_broken(SDL_Window* window);

}  // namespace quombel
