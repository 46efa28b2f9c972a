/*
 * Turns frames of 8-bit pixels, one at a time, into GIF image data through WIC. begin notes the
 * frame's size and where its data goes, add gathers the pixels, and end encodes them as a whole
 * GIF in a memory stream, copies that out and appends just the image data to the caller's vector.
 * The three share one WicGifFrames, handed to them as a plain pointer by wic_compressor, so it
 * must stay in place while the compressor is used.
 */
#include "platform/win32/record/wic_gif_frame.h"

#include <array>

#include "platform/gif/gif_image_data.h"

namespace quombel {

namespace {

template <typename Interface>
void release(Interface*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

bool open_wic(WicGifFrames& frames) {
  // Set before the attempt, so that a failure is not tried again at each frame: memory is then
  // null, which end takes as not ready.
  frames.opened = true;
  frames.com_started = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  if (!frames.com_started ||
      FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&frames.factory))) ||
      FAILED(frames.factory->CreatePalette(&frames.palette)) ||
      FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &frames.memory))) {
    release(frames.memory);
    return false;
  }
  std::array<WICColor, 16> greys{};
  // Sixteen different opaque greys: 1 gives 0xFF111111, 15 gives 0xFFFFFFFF.
  for (std::size_t i = 0; i < greys.size(); ++i) {
    greys[i] = 0xFF000000u | static_cast<WICColor>(i * 0x111111u);
  }
  if (SUCCEEDED(frames.palette->InitializeCustom(greys.data(), greys.size()))) return true;
  release(frames.memory);
  return false;
}

// The frame's GIF written into frames.memory, from its start.
bool encode_gif(WicGifFrames& frames) {
  const LARGE_INTEGER start{};
  const ULARGE_INTEGER empty{};
  // Without the cut to nothing, a GIF shorter than the last would keep the old one's tail, and
  // copy_gif goes by the stream's size.
  if (FAILED(frames.memory->Seek(start, STREAM_SEEK_SET, nullptr)) ||
      FAILED(frames.memory->SetSize(empty))) {
    return false;
  }
  IWICBitmapEncoder* encoder = nullptr;
  IWICBitmapFrameEncode* frame = nullptr;
  IPropertyBag2* options = nullptr;
  WICPixelFormatGUID format = GUID_WICPixelFormat8bppIndexed;
  const auto width = static_cast<UINT>(frames.width);
  const auto height = static_cast<UINT>(frames.height);
  // The chain stops at the first failure. SetPixelFormat writes back the format it settled on,
  // hence the comparison after it. At one byte a pixel, a row's stride is the width.
  const bool made =
      SUCCEEDED(frames.factory->CreateEncoder(GUID_ContainerFormatGif, nullptr, &encoder)) &&
      SUCCEEDED(encoder->Initialize(frames.memory, WICBitmapEncoderNoCache)) &&
      SUCCEEDED(encoder->CreateNewFrame(&frame, &options)) &&
      SUCCEEDED(frame->Initialize(options)) && SUCCEEDED(frame->SetSize(width, height)) &&
      SUCCEEDED(frame->SetPixelFormat(&format)) &&
      IsEqualGUID(format, GUID_WICPixelFormat8bppIndexed) &&
      SUCCEEDED(frame->SetPalette(frames.palette)) &&
      SUCCEEDED(frame->WritePixels(height, width, width * height, frames.pixels.data())) &&
      SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
  release(options);
  release(frame);
  release(encoder);
  return made;
}

// A copy of what frames.memory holds.
bool copy_gif(WicGifFrames& frames) {
  STATSTG facts{};
  HGLOBAL memory = nullptr;
  if (FAILED(frames.memory->Stat(&facts, STATFLAG_NONAME)) ||
      FAILED(GetHGlobalFromStream(frames.memory, &memory))) {
    return false;
  }
  const void* held = GlobalLock(memory);
  if (held == nullptr) return false;
  const auto* from = static_cast<const std::uint8_t*>(held);
  // The length is the stream's own, as the memory block under it may be larger. The block belongs
  // to the stream, so it is unlocked but not freed.
  frames.gif.assign(from, from + facts.cbSize.QuadPart);
  GlobalUnlock(memory);
  return true;
}

void begin(void* place, std::vector<std::uint8_t>& out, int width, int height) {
  WicGifFrames& frames = *static_cast<WicGifFrames*>(place);
  frames.out = &out;
  frames.width = width;
  frames.height = height;
  frames.pixels.clear();
}

// The pieces must add up to width times height bytes by end, the size encode_gif tells
// WritePixels.
void add(void* place, const std::uint8_t* pixels, int count) {
  std::vector<std::uint8_t>& held = static_cast<WicGifFrames*>(place)->pixels;
  held.insert(held.end(), pixels, pixels + count);
}

bool end(void* place, const char*& why) {
  WicGifFrames& frames = *static_cast<WicGifFrames*>(place);
  if (!frames.opened && !open_wic(frames)) {
    why = "Windows has no GIF encoder (WIC) to use";
    return false;
  }
  if (frames.memory == nullptr || !encode_gif(frames) || !copy_gif(frames)) {
    why = "Windows' GIF encoder (WIC) failed";
    return false;
  }
  const GifImageData found = find_gif_image_data(frames.gif.data(), frames.gif.size());
  if (found.size == 0 || found.width != frames.width || found.height != frames.height) {
    why = "Windows' GIF encoder (WIC) wrote no whole image";
    return false;
  }
  const auto first = frames.gif.begin() + static_cast<std::ptrdiff_t>(found.offset);
  frames.out->insert(frames.out->end(), first, first + static_cast<std::ptrdiff_t>(found.size));
  return true;
}

}  // namespace

GifCompressor wic_compressor(WicGifFrames& frames) {
  return GifCompressor{&frames, begin, add, end};
}

// The interfaces go before CoUninitialize, which is called only to match a start that succeeded.
// With all fields reset, a second call does nothing.
void close_wic_gif_frames(WicGifFrames& frames) {
  release(frames.memory);
  release(frames.palette);
  release(frames.factory);
  if (frames.com_started) CoUninitialize();
  frames.com_started = false;
  frames.opened = false;
}

}  // namespace quombel
