#pragma once
// An animated GIF of the frames the display shows (gif_stream.h), each frame
// only the rectangle that changed since the one before. Within a frame's
// rectangle the pixels that did not change are transparent, in a colour none
// of those that did change has, where there is one: most frames draw a few
// lines across much of the picture. The GIF goes to a sink (gif_sink.h) as it
// is recorded, whole after each frame, so that it holds every frame recorded
// however the run ends. These operations are the encoder's; the desktop runs
// them beside the drawing (record/recorder.h), the page in its own turn.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gif/changed_rect.h"
#include "platform/gif/gif_compressor.h"
#include "platform/gif/gif_lzw.h"
#include "platform/gif/gif_sink.h"
#include "platform/gif/gif_stream.h"
#include "platform/platform.h"

namespace quombel {

// A frame decided in order (its rectangle, whether it is made again in the
// last one's place, the colour that leaves the frames before showing, its
// rows with that colour where nothing changed), which may be compressed on
// any thread, each with a compressor of its own, and is then put in order.
struct GifFrameWork {
  ScreenRect rect{};
  int clear = kNoClearColour;
  bool first = false;                // the recording's first frame, after the GIF's header
  bool joined = false;               // in the last frame's place
  long long before = 0;              // hundredths the last frame is held, when not joined
  std::array<Rgb, 16> palette{};     // the first frame's
  std::vector<std::uint8_t> pixels;  // rect's rows, one after another, as compressed
  std::vector<std::uint8_t> data;    // their image data, once compressed
  const char* why = nullptr;         // why the compression failed, if it did
};

struct GifRecording {
  std::string name;  // as the recording was named, for the line that says it stopped
  GifSink sink;
  GifStream stream;
  LzwEncoder lzw;            // the frames' pixels' compression, unless
  GifCompressor compressor;  // another is set after the start

  std::vector<std::uint8_t> canvas;  // the picture as last recorded
  std::vector<std::uint8_t> before;  // the picture as the last frame found it
  MonotonicTime first_time{};        // when the first frame was shown
  long long last_time = 0;           // when the last one was, in hundredths since the first
  ScreenRect last_rect{};            // what the last frame covers
  int decided = 0;                   // frames decided, not counting those joined
  GifFrameWork work;                 // record_change's frame
  bool started = false;              // and not yet finished
  bool stopped = false;              // by a failed write: nothing more is recorded
};

// Starts a recording named name (for its stop line) into sink.
void start_gif_recording(GifRecording& recording, const std::string& name, const GifSink& sink);

// Records the picture as shown at time, where only rect changed since the
// last call and now holds pixels (its rows one after another); the first
// call's rect is the whole picture, which palette colours. A frame shown less
// than kShortestFrameDelay after the last is joined to it. False, with a
// one-line reason, when the sink or the compressor fails: the recording
// stops there, and the GIF keeps the frames written before.
bool record_change(GifRecording& recording, const ScreenRect& rect, const std::uint8_t* pixels,
                   const std::array<Rgb, 16>& palette, MonotonicTime time, std::string& reason);

// record_change in three steps, for a recorder that compresses on more
// threads than one: decide_gif_frame, in order, readies work (false when
// there is no frame: nothing changed, or the recording stopped);
// compress_gif_frame compresses work's pixels with compressor (lzw when it
// has none) on any thread; put_gif_frame_work writes the frames in the order
// they were decided, false with the one-line reason as record_change.
bool decide_gif_frame(GifRecording& recording, const ScreenRect& rect, const std::uint8_t* pixels,
                      const std::array<Rgb, 16>& palette, MonotonicTime time, GifFrameWork& work);
void compress_gif_frame(GifFrameWork& work, LzwEncoder& lzw, const GifCompressor& compressor);
bool put_gif_frame_work(GifRecording& recording, GifFrameWork& work, std::string& reason);

// Sets the last frame's delay to last until end; the GIF is whole either
// way, so a sink's failure then is let go. Does nothing once finished, nor
// for a recording never started. Allocates nothing.
void finish_gif_recording(GifRecording& recording, MonotonicTime end);

}  // namespace quombel
