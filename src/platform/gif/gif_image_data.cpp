#include "platform/gif/gif_image_data.h"

#include <cstring>

namespace quombel {

namespace {

constexpr std::size_t kScreenEnd = 13;  // the header and the screen's descriptor
constexpr std::size_t kDescriptorSize = 10;
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;

// The bytes of a colour table whose flags are packed, none without one.
std::size_t colour_table_size(std::uint8_t packed) {
  return (packed & 0x80) != 0 ? 3 * (std::size_t{2} << (packed & 7)) : 0;
}

// The place just after the empty block that ends the blocks starting at at;
// 0 when the GIF ends first.
std::size_t past_blocks(const std::uint8_t* gif, std::size_t size, std::size_t at) {
  while (at < size) {
    const std::size_t length = gif[at];
    at += 1 + length;
    if (length == 0) return at;
  }
  return 0;
}

int word_at(const std::uint8_t* gif, std::size_t at) {
  return gif[at] | gif[at + 1] << 8;
}

}  // namespace

GifImageData find_gif_image_data(const std::uint8_t* gif, std::size_t size) {
  if (size < kScreenEnd ||
      (std::memcmp(gif, "GIF87a", 6) != 0 && std::memcmp(gif, "GIF89a", 6) != 0)) {
    return {};
  }
  std::size_t at = kScreenEnd + colour_table_size(gif[10]);
  while (at < size && gif[at] == kExtension) {
    at = at + 2 < size ? past_blocks(gif, size, at + 2) : 0;
    if (at == 0) return {};
  }
  if (at + kDescriptorSize >= size || gif[at] != kImage) return {};
  GifImageData found;
  found.width = word_at(gif, at + 5);
  found.height = word_at(gif, at + 7);
  found.offset = at + kDescriptorSize + colour_table_size(gif[at + 9]);
  if (found.offset >= size || gif[found.offset] < 2 || gif[found.offset] > 8) return {};
  const std::size_t end = past_blocks(gif, size, found.offset + 1);
  if (end == 0 || end > size) return {};
  found.size = end - found.offset;
  return found;
}

}  // namespace quombel
