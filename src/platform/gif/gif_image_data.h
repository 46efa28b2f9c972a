#pragma once
// Where the first image of a GIF keeps its pixels: its image data, from the
// LZW code size through the empty block that ends the data's blocks. The
// Windows recording takes each frame's from a GIF that Windows' encoder made
// of that frame alone, and writes it after blocks of its own.

#include <cstddef>
#include <cstdint>

namespace quombel {

struct GifImageData {
  std::size_t offset = 0;
  std::size_t size = 0;  // 0: the GIF holds no whole image
  int width = 0;         // the image's, as its descriptor has them
  int height = 0;
};

// Reads the header, the screen's colours and any extension before the
// first image; an image cut short, a code size outside 2 to 8, or a GIF
// that ends first gives size 0.
GifImageData find_gif_image_data(const std::uint8_t* gif, std::size_t size);

}  // namespace quombel
