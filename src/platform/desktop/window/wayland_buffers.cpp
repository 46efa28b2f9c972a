/*
 * Keeps a small set of shared-memory buffers that the program draws into and the compositor shows.
 * Opening binds wl_shm over a private event queue; a frame then asks free_wayland_buffer for a
 * slot, fills its pixels and passes it to show_wayland_buffer, which marks it busy. The mark falls
 * when a release event is dispatched on that queue, which the next request for a buffer does. The
 * display and surface belong to SDL, so closing has to come before the window is destroyed.
 */
#include "platform/desktop/window/wayland_buffers.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>

namespace quombel {

namespace {

bool wayland_info(SDL_Window* window, SDL_SysWMinfo& info) {
  // SDL reads the version from the struct before filling in the rest, so it has to be set first.
  SDL_VERSION(&info.version);
  return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
         info.subsystem == SDL_SYSWM_WAYLAND;
}

void on_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t) {
  auto* buffers = static_cast<WaylandBuffers*>(data);
  if (buffers->shm == nullptr && std::strcmp(interface, wl_shm_interface.name) == 0) {
    buffers->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  }
}

void on_global_gone(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistryListener = {on_global, on_global_gone};

void on_release(void* data, wl_buffer*) {
  static_cast<WaylandBuffer*>(data)->busy = false;
}

constexpr wl_buffer_listener kBufferListener = {on_release};

void let_go(WaylandBuffer& buffer) {
  // The compositor keeps what it holds of the memory; ours can go at once.
  if (buffer.buffer != nullptr) wl_buffer_destroy(buffer.buffer);
  if (buffer.pixels != nullptr) munmap(buffer.pixels, buffer.bytes);
  buffer = WaylandBuffer{};
}

bool make_buffer(WaylandBuffers& buffers, WaylandBuffer& buffer, int width, int height) {
  const std::size_t bytes = std::size_t{4} * width * height;
  const int fd = memfd_create("quombel-frame", MFD_CLOEXEC);
  if (fd < 0) return false;
  void* pixels = MAP_FAILED;
  // A new memfd has no length, and writing to pixels mapped beyond its end would raise SIGBUS.
  // When sizing fails, pixels stays MAP_FAILED, so both failures leave by one path.
  if (ftruncate(fd, static_cast<off_t>(bytes)) == 0) {
    pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  if (pixels == MAP_FAILED) {
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(buffers.shm, fd, static_cast<std::int32_t>(bytes));
  buffer.buffer =
      wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive and the mapping outlives the descriptor, so neither
  // is needed further.
  wl_shm_pool_destroy(pool);
  close(fd);
  buffer.pixels = static_cast<std::uint32_t*>(pixels);
  buffer.bytes = bytes;
  buffer.width = width;
  buffer.height = height;
  buffer.busy = false;
  buffer.drawn.clear();
  // The listener keeps this slot's address, so the WaylandBuffers must stay where it is while its
  // buffers exist.
  wl_buffer_add_listener(buffer.buffer, &kBufferListener, &buffer);
  return true;
}

// Takes in the releases that have come, reading the connection without
// waiting when SDL has not read it since.
void take_releases(WaylandBuffers& buffers) {
  wl_display* display = buffers.display;
  // A read can be prepared only while the queue is empty, so waiting events are dispatched first.
  // Once prepared, it must end in a read or a cancel, or other readers of the display could wait
  // for it.
  while (wl_display_prepare_read_queue(display, buffers.queue) != 0) {
    if (wl_display_dispatch_queue_pending(display, buffers.queue) < 0) return;
  }
  wl_display_flush(display);
  pollfd ready{wl_display_get_fd(display), POLLIN, 0};
  if (poll(&ready, 1, 0) > 0) {
    wl_display_read_events(display);
  } else {
    wl_display_cancel_read(display);
  }
  wl_display_dispatch_queue_pending(display, buffers.queue);
}

}  // namespace

bool on_wayland(SDL_Window* window) {
  SDL_SysWMinfo info;
  return wayland_info(window, info);
}

bool open_wayland_buffers(WaylandBuffers& buffers, SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!wayland_info(window, info)) return false;
  buffers.display = info.info.wl.display;
  buffers.surface = info.info.wl.surface;
  buffers.queue = wl_display_create_queue(buffers.display);
  // The registry on a queue of ours: SDL dispatches only its own.
  auto* display = static_cast<wl_display*>(wl_proxy_create_wrapper(buffers.display));
  // Set before the registry is asked for: objects inherit the queue of the one that made them, so
  // the registry, wl_shm, the pools and the buffers all report here.
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display), buffers.queue);
  wl_registry* registry = wl_display_get_registry(display);
  wl_proxy_wrapper_destroy(display);
  wl_registry_add_listener(registry, &kRegistryListener, &buffers);
  // on_global runs inside this wait, so shm is settled when it returns.
  wl_display_roundtrip_queue(buffers.display, buffers.queue);
  wl_registry_destroy(registry);
  if (buffers.shm == nullptr) {
    close_wayland_buffers(buffers);
    return false;
  }
  return true;
}

void close_wayland_buffers(WaylandBuffers& buffers) {
  for (WaylandBuffer& buffer : buffers.buffers) let_go(buffer);
  if (buffers.shm != nullptr) wl_shm_destroy(buffers.shm);
  if (buffers.queue != nullptr) wl_event_queue_destroy(buffers.queue);
  buffers = WaylandBuffers{};
}

bool wayland_buffers_open(const WaylandBuffers& buffers) {
  return buffers.shm != nullptr;
}

WaylandBuffer* free_wayland_buffer(WaylandBuffers& buffers, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  take_releases(buffers);
  for (WaylandBuffer& buffer : buffers.buffers) {
    if (buffer.buffer != nullptr && (buffer.width != width || buffer.height != height)) {
      let_go(buffer);
    }
  }
  // A free buffer is reused before a new one is made, so a second or third is made only while the
  // existing ones are held.
  for (WaylandBuffer& buffer : buffers.buffers) {
    if (buffer.buffer != nullptr && !buffer.busy) return &buffer;
  }
  for (WaylandBuffer& buffer : buffers.buffers) {
    if (buffer.buffer == nullptr)
      return make_buffer(buffers, buffer, width, height) ? &buffer : nullptr;
  }
  return nullptr;
}

void show_wayland_buffer(WaylandBuffers& buffers, WaylandBuffer& buffer, const SDL_Rect* changed,
                         int count) {
  // Attach and damage stay pending until the commit, which applies them together.
  wl_surface_attach(buffers.surface, buffer.buffer, 0, 0);
  // The buffer's scale is 1, so its pixels are the surface's coordinates.
  for (int i = 0; i < count; ++i) {
    wl_surface_damage(buffers.surface, changed[i].x, changed[i].y, changed[i].w, changed[i].h);
  }
  wl_surface_commit(buffers.surface);
  buffer.busy = true;
  wl_display_flush(buffers.display);
}

bool wayland_connection_broken(SDL_Window* window) {
  SDL_SysWMinfo info;
  return wayland_info(window, info) && wl_display_get_error(info.info.wl.display) != 0;
}

}  // namespace quombel
