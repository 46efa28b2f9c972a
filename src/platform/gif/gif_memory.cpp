/*
 * Backs a GifSink with a vector: end_with writes at an offset and makes that the GIF's end, while
 * overwrite changes bytes already there. The sink points at the GifMemory, which must stay in
 * place while the sink is used.
 */
#include "platform/gif/gif_memory.h"

#include <algorithm>
#include <cstring>

namespace quombel {

namespace {

bool fits(const GifMemory& memory, long long offset, std::size_t size, const char*& why) {
  if (static_cast<std::size_t>(offset) + size <= memory.limit) return true;
  why = kGifMemoryFull;
  return false;
}

bool end_with(void* place, long long offset, const std::uint8_t* data, std::size_t size,
              const char*& why) {
  GifMemory& memory = *static_cast<GifMemory*>(place);
  // Tested before anything is touched, so a refused write leaves the GIF as it was.
  if (!fits(memory, offset, size, why)) return false;
  const std::size_t needed = static_cast<std::size_t>(offset) + size;
  // Grown by half again at a time, but never past the limit.
  if (needed > memory.bytes.capacity()) {
    // From a capacity of 1000, a need of 1100 reserves 1500, or 1200 if that is the limit.
    memory.bytes.reserve(std::min(memory.limit, std::max(needed, memory.bytes.capacity() * 3 / 2)));
  }
  // Drops the old bytes from offset on, so a shorter ending leaves none of them behind.
  memory.bytes.resize(static_cast<std::size_t>(offset));
  memory.bytes.insert(memory.bytes.end(), data, data + size);
  return true;
}

bool overwrite(void* place, long long offset, const std::uint8_t* data, std::size_t size,
               const char*&) {
  GifMemory& memory = *static_cast<GifMemory*>(place);
  std::memcpy(memory.bytes.data() + offset, data, size);
  return true;
}

}  // namespace

GifSink gif_memory_sink(GifMemory& memory) {
  return GifSink{&memory, end_with, overwrite};
}

}  // namespace quombel
