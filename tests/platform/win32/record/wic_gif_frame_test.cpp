#include "platform/win32/record/wic_gif_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace quombel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A GIF of one image of width x height with a 16-colour table and data.
Bytes one_image_gif(int width, int height, const Bytes& data) {
  const auto lo = [](int value) { return static_cast<std::uint8_t>(value & 0xFF); };
  const auto hi = [](int value) { return static_cast<std::uint8_t>(value >> 8); };
  Bytes gif = {'G',       'I',        'F',        '8',  '9', 'a', lo(width),
               hi(width), lo(height), hi(height), 0x83, 0,   0};
  for (int colour = 0; colour < 16; ++colour) gif.insert(gif.end(), 3, lo(colour * 16));
  gif.insert(gif.end(), {0x2C, 0, 0, 0, 0, lo(width), hi(width), lo(height), hi(height), 0});
  gif.insert(gif.end(), data.begin(), data.end());
  gif.push_back(0x3B);
  return gif;
}

// The pixels of the GIF's first image as Windows' own decoder reads them.
Bytes decoded_pixels(const Bytes& gif, int width, int height) {
  IWICImagingFactory* factory = nullptr;
  IStream* stream = nullptr;
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  Bytes pixels(static_cast<std::size_t>(width) * height, 0xFF);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, gif.size());
  std::memcpy(GlobalLock(memory), gif.data(), gif.size());
  GlobalUnlock(memory);
  const bool read = SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr,
                                               CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) &&
                    SUCCEEDED(CreateStreamOnHGlobal(memory, TRUE, &stream)) &&
                    SUCCEEDED(factory->CreateDecoderFromStream(
                        stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
                    SUCCEEDED(decoder->GetFrame(0, &frame)) &&
                    SUCCEEDED(frame->CopyPixels(nullptr, static_cast<UINT>(width),
                                                static_cast<UINT>(pixels.size()), pixels.data()));
  for (IUnknown* object : std::initializer_list<IUnknown*>{frame, decoder, stream, factory}) {
    if (object != nullptr) object->Release();
  }
  if (!read) pixels.clear();
  return pixels;
}

// What Windows' encoder makes of a frame's pixels, taken out of its GIF and
// put after a header of the program's own, reads back as those pixels: at
// the picture's edges' sizes and a few between.
TEST(WicGifFrame, TheDataTakenOutReadsBackAsThePixels) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
  WicGifFrames frames;
  const GifCompressor compressor = wic_compressor(frames);
  std::mt19937 random(5);
  struct Size {
    int width;
    int height;
  };
  for (const Size size : {Size{1, 1}, Size{640, 1}, Size{1, 480}, Size{37, 23}, Size{640, 480}}) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    Bytes pixels(static_cast<std::size_t>(size.width) * size.height);
    // Runs of one colour, as the frames mostly hold, among single pixels.
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      pixels[i] = static_cast<std::uint8_t>(random() % 4 == 0 ? random() & 15 : (i / 50) & 15);
    }
    Bytes data = {0xAA};  // what was there before stays
    compressor.begin(compressor.place, data, size.width, size.height);
    for (int row = 0; row < size.height; ++row) {
      compressor.add(compressor.place, pixels.data() + row * size.width, size.width);
    }
    const char* why = nullptr;
    ASSERT_TRUE(compressor.end(compressor.place, why)) << why;
    ASSERT_GT(data.size(), 3u);
    EXPECT_EQ(data[0], 0xAA);
    EXPECT_EQ(data.back(), 0) << "the data ends with its empty block";
    const Bytes gif = one_image_gif(size.width, size.height, Bytes(data.begin() + 1, data.end()));
    EXPECT_TRUE(decoded_pixels(gif, size.width, size.height) == pixels);
  }
  close_wic_gif_frames(frames);
  CoUninitialize();
}

}  // namespace
}  // namespace quombel
