/*
 * Keeps the shared memory buffers that frames are drawn in. free_wayland_buffer finds or makes
 * one, the caller draws into its pixels, attach_wayland_buffer marks it busy, and on_release
 * clears that when the compositor is done with it. note_changed_rows marks rows in both buffers,
 * so that each can catch up when its turn comes.
 */
#include "platform/wayland/wayland_buffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace quombel {

namespace {

void on_release(void* data, wl_buffer*) {
  static_cast<WaylandBuffer*>(data)->busy = false;
}

constexpr wl_buffer_listener kBufferListener = {on_release};

void let_go(WaylandBuffer& buffer) {
  if (buffer.buffer != nullptr) wl_buffer_destroy(buffer.buffer);
  if (buffer.pixels != nullptr) munmap(buffer.pixels, buffer.bytes);
  // Back to an empty slot, with drawn false, so a buffer made here later is drawn whole.
  buffer = WaylandBuffer{};
}

// Shared memory of this many bytes, zeros to begin with; -1 when none can be had.
int shared_memory(std::size_t bytes) {
  const int fd = memfd_create("quombel-frame", MFD_CLOEXEC);
  if (fd >= 0 && ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

wl_buffer* shared_buffer(wl_shm* shm, int fd, std::size_t bytes, int width, int height) {
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
  wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive, so the pool itself can go at once.
  wl_shm_pool_destroy(pool);
  return buffer;
}

bool make_buffer(WaylandBuffers& buffers, WaylandBuffer& buffer, int width, int height) {
  const std::size_t bytes = std::size_t{4} * width * height;
  const int fd = shared_memory(bytes);
  if (fd < 0) return false;
  void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) {
    close(fd);
    return false;
  }
  buffer.buffer = shared_buffer(buffers.shm, fd, bytes, width, height);
  // The mapping and the compositor's own descriptor keep the memory; this one is no longer needed.
  close(fd);
  buffer.pixels = static_cast<std::uint32_t*>(pixels);
  buffer.bytes = bytes;
  buffer.width = width;
  buffer.height = height;
  buffer.busy = false;
  buffer.drawn = false;
  // The listener keeps the slot's address, so a WaylandBuffers must not move while it has buffers.
  wl_buffer_add_listener(buffer.buffer, &kBufferListener, &buffer);
  return true;
}

}  // namespace

void let_go_wayland_buffers(WaylandBuffers& buffers) {
  for (WaylandBuffer& buffer : buffers.buffers) let_go(buffer);
}

WaylandBuffer* free_wayland_buffer(WaylandBuffers& buffers, int width, int height) {
  if (width <= 0 || height <= 0 || buffers.shm == nullptr) return nullptr;
  for (WaylandBuffer& buffer : buffers.buffers) {
    if (buffer.buffer != nullptr && (buffer.width != width || buffer.height != height)) {
      // Even a busy buffer goes, so after a change of size a slot is empty and a frame need not
      // wait for a release.
      let_go(buffer);
    }
  }
  for (WaylandBuffer& buffer : buffers.buffers) {
    if (buffer.buffer != nullptr && !buffer.busy) return &buffer;
  }
  // Reached only when the buffers already made are busy, so the second is made the first time the
  // two overlap.
  for (WaylandBuffer& buffer : buffers.buffers) {
    if (buffer.buffer == nullptr)
      return make_buffer(buffers, buffer, width, height) ? &buffer : nullptr;
  }
  return nullptr;
}

void note_changed_rows(WaylandBuffers& buffers, const RowBand* bands, int count) {
  for (WaylandBuffer& buffer : buffers.buffers) {
    for (int i = 0; i < count; ++i) {
      for (int row = bands[i].first; row < bands[i].first + bands[i].count; ++row) {
        // set throws std::out_of_range past the last row, so the bands must lie within the
        // picture.
        buffer.stale_rows.set(static_cast<std::size_t>(row));
      }
    }
  }
}

wl_buffer* make_black_buffer(wl_shm* shm, int width, int height) {
  if (shm == nullptr || width <= 0 || height <= 0) return nullptr;
  const std::size_t bytes = std::size_t{4} * width * height;
  const int fd = shared_memory(bytes);
  if (fd < 0) return nullptr;
  // Nothing listens for this buffer's release, and the caller owns it and must destroy it.
  wl_buffer* buffer = shared_buffer(shm, fd, bytes, width, height);
  close(fd);
  return buffer;
}

void attach_wayland_buffer(wl_surface* surface, WaylandBuffer& buffer, const ScreenRect* changed,
                           int count) {
  wl_surface_attach(surface, buffer.buffer, 0, 0);
  for (int i = 0; i < count; ++i) {
    wl_surface_damage_buffer(surface, changed[i].x, changed[i].y, changed[i].width,
                             changed[i].height);
  }
  buffer.busy = true;
}

}  // namespace quombel
