#pragma once
// What compresses a frame's pixels into a GIF image's data (the LZW code
// size, the codes in blocks of up to 255 bytes, the empty block that ends
// them): the recording's own encoder (gif_lzw.h's lzw_compressor), or
// Windows' own (platform/win32/record/wic_gif_frame.h).

#include <cstdint>
#include <vector>

namespace quombel {

struct GifCompressor {
  void* place = nullptr;  // the compressor's own, handed back to each operation
  // Starts a frame of width x height pixels, its data to be added to out.
  void (*begin)(void* place, std::vector<std::uint8_t>& out, int width, int height) = nullptr;
  // Adds count pixels of the frame, rows one after another, each a colour 0 to 15.
  void (*add)(void* place, const std::uint8_t* pixels, int count) = nullptr;
  // Ends the frame. False, with a one-line reason in why (a text that lasts
  // as long as the program), when the compressor failed: out then holds no
  // whole image data.
  bool (*end)(void* place, const char*& why) = nullptr;
};

}  // namespace quombel
