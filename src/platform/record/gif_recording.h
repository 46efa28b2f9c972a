#pragma once
// An animated GIF of the frames the display shows: 640 x 480, the picture's
// 16 colours as its palette, each frame only the rectangle that changed since
// the one before, the time each is shown in hundredths of a second, looping.
// Within a frame's rectangle the pixels that did not change are transparent,
// in a colour none of those that did change has, where there is one: most
// frames draw a few lines across much of the picture.
// Each frame goes to the file as it is recorded, followed by the GIF's end, so
// that the file is a whole GIF holding every frame recorded however the run
// ends; the delay of the frame before it is set in place then. The file is
// a new one until its first frame is whole (see record_file.h).
// These operations are the encoder's; recorder.h runs them beside the drawing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/record/changed_rect.h"
#include "platform/record/gif_lzw.h"
#include "platform/record/record_file.h"

struct GifFileType;

namespace quombel {

// Frames closer than this (in hundredths) are recorded as one: browsers show
// a GIF frame with a shorter delay for a tenth of a second.
inline constexpr int kShortestFrameDelay = 2;
// The longest delay a GIF frame can hold; a longer one is cut to it.
inline constexpr int kLongestFrameDelay = 65535;

struct GifRecording {
  std::string path;  // as it was named, for the line that says the recording stopped
  RecordFile file;
  GifFileType* gif = nullptr;        // the header's writer, from the first frame on
  LzwEncoder lzw;                    // the frames' pixels' compression
  std::vector<std::uint8_t> canvas;  // the picture as last recorded
  std::vector<std::uint8_t> before;  // the picture as the last frame found it
  std::vector<std::uint8_t> row;     // a row of the frame being written
  std::vector<std::uint8_t> bytes;   // the encoder's output for it
  MonotonicTime first_time{};        // when the first frame was shown
  long long last_time = 0;           // when the last one was, in hundredths since the first
  ScreenRect last_rect{};            // what the last frame covers
  long long last_offset = 0;         // where its control block starts in the file
  long long end_offset = 0;          // where the GIF's end is
  int frames = 0;
  bool stopped = false;  // by a failed write: nothing more is recorded
};

// Opens a file for the recording named path (see open_record_file), and
// sees to it that a file-size limit fails a write, as a full disk does,
// rather than ending the process. False with a one-line reason when it
// cannot be written, or not in place; nothing is then left open or made.
bool start_recording(GifRecording& recording, const std::string& path, std::string& reason);

// Records the picture as shown at time, where only rect changed since the
// last call and now holds pixels (its rows one after another); the first
// call's rect is the whole picture, which palette colours. A frame shown less
// than kShortestFrameDelay after the last is joined to it. False, with a
// one-line reason, when a write fails: the recording stops there, and the
// file keeps the frames written before.
bool record_change(GifRecording& recording, const ScreenRect& rect, const std::uint8_t* pixels,
                   const std::array<Rgb, 16>& palette, MonotonicTime time, std::string& reason);

// Sets the last frame's delay to last until end and closes the file; a
// recording that holds no frame leaves what was at its name as it was. Does
// nothing once finished. Allocates nothing.
void finish_recording(GifRecording& recording, MonotonicTime end);

}  // namespace quombel
