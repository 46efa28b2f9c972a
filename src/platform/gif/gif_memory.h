#pragma once
// A GIF kept in memory as it is recorded (the page's, until it is saved):
// a sink (gif_sink.h) over a vector of bytes that may grow only to a limit,
// past which a write fails as a full disk does; the memory it takes never
// goes past the limit either.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gif/gif_sink.h"

namespace quombel {

struct GifMemory {
  std::vector<std::uint8_t> bytes;  // the GIF, whole after each frame
  std::size_t limit = 0;            // the most bytes it may hold
};

// The reason a write past the limit gives.
inline constexpr char kGifMemoryFull[] = "it reached the largest size it may have";

GifSink gif_memory_sink(GifMemory& memory);

}  // namespace quombel
