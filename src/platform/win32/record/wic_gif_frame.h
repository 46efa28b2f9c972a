#pragma once
// A frame's pixels compressed by Windows' own GIF encoder (WIC), as the
// recording's compressor (platform/gif/gif_compressor.h): each frame is made
// a GIF of its own in memory, and what the recording keeps of it is that
// GIF's image data (platform/gif/gif_image_data.h), which it writes after
// blocks of its own. A GIF that WIC writes itself holds nothing until the
// encoder commits, so a run that ended before would leave no frame.
// Wine's encoder writes a frame's pixels only when the frame has a palette
// of its own, and takes only 8-bit indexed pixels: so it is asked. Each
// compressor runs on a thread of its own (win32_recorder.h), COM started
// there; the factory, palette and memory stream are made once, the encoder
// for each frame, as it writes one GIF only.

#include <windows.h>
// After windows.h, whose types it takes.
#include <wincodec.h>

#include <cstdint>
#include <vector>

#include "platform/gif/gif_compressor.h"

namespace quombel {

struct WicGifFrames {
  bool com_started = false;  // on the compressor's thread
  bool opened = false;       // tried, well or not
  IWICImagingFactory* factory = nullptr;
  IWICPalette* palette = nullptr;    // 16 colours: the pixels' values are all that matter
  IStream* memory = nullptr;         // the frame's GIF, made again for each frame
  std::vector<std::uint8_t> pixels;  // the frame's, as they are added
  std::vector<std::uint8_t> gif;     // a copy of its GIF
  std::vector<std::uint8_t>* out = nullptr;
  int width = 0;
  int height = 0;
};

// The compressor over frames, which it readies at its first frame.
GifCompressor wic_compressor(WicGifFrames& frames);

// Releases what the compressor made, and COM, on the thread that compressed.
void close_wic_gif_frames(WicGifFrames& frames);

}  // namespace quombel
