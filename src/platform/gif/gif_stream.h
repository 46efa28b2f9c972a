#pragma once
// The GIF container of a recording, written over a sink (gif_sink.h):
// 640 x 480, the picture's 16 colours as its palette, looping forever, each
// frame a control block (its delay in hundredths of a second, drawn over the
// frames before, and the colour, if any, that leaves them showing), the
// place of its rectangle and its compressed pixels, then the GIF's end.
// Every frame goes in over the GIF's end with the end after it, so that the
// stream is a whole GIF after each; the delay of the frame before is set in
// place then. What compresses a frame's pixels is the caller's
// (gif_lzw.h's encoder, or any that gives a GIF image's data).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame/window_scale.h"
#include "platform/gif/gif_sink.h"
#include "platform/platform.h"

namespace quombel {

// A frame with no colour that leaves the frames before showing.
inline constexpr int kNoClearColour = -1;
// The delay a frame has until set: the shortest a browser keeps.
inline constexpr int kShortestFrameDelay = 2;
// The longest delay a GIF frame can hold; a longer one is cut to it.
inline constexpr int kLongestFrameDelay = 65535;
// The GIF's last byte.
inline constexpr std::uint8_t kGifEnd = 0x3B;

struct GifStream {
  GifSink sink;
  std::vector<std::uint8_t>
      bytes;                    // what the next put writes: a frame, the header before the first
  std::size_t frame_start = 0;  // where in bytes the frame being made starts
  long long last_frame = 0;     // where the last frame's control block starts
  long long end = 0;            // where the GIF's end is
  int frames = 0;               // written whole
};

// Starts a stream into sink: its header, the screen with palette and the
// block that makes it loop, held until the first frame is put.
void begin_gif_stream(GifStream& stream, const GifSink& sink, const std::array<Rgb, 16>& palette);

// Adds a frame's control block and image place to the bytes being made, for
// rect of the picture with clear the colour that leaves the frames before
// showing (kNoClearColour for none), and answers those bytes: the caller
// adds the frame's compressed pixels to them, then puts the frame.
std::vector<std::uint8_t>& begin_gif_frame(GifStream& stream, const ScreenRect& rect, int clear);

// Writes the frame made, followed by the GIF's end: after the last frame,
// which is then held for before hundredths, or in its place when over_last
// (the last frame made again, holding more; its delay stays). False with the
// sink's reason when the sink fails: the GIF then ends where the frame was
// to go, keeping the frames before, if there are any.
bool put_gif_frame(GifStream& stream, bool over_last, long long before, const char*& why);

// Sets the delay of the last frame put, in hundredths (cut to
// kLongestFrameDelay). False with the sink's reason when the sink fails.
bool set_gif_delay(GifStream& stream, long long hundredths, const char*& why);

}  // namespace quombel
