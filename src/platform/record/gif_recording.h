#pragma once
// An animated GIF of the frames the display shows: 640 x 480, the picture's
// 16 colours as its palette, each frame only the rectangle that changed since
// the one before, the time each is shown in hundredths of a second, looping.
// Within a frame's rectangle the pixels that did not change are transparent,
// in a colour none of those that did change has, where there is one: most
// frames draw a few lines across much of the picture.
// Each frame goes to the file as it is recorded, followed by the GIF's end, so
// that the file is a whole GIF holding every frame recorded however the run
// ends; the delay of the frame before it is set in place then.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/record/changed_rect.h"

struct GifFileType;

namespace quombel {

// Frames closer than this (in hundredths) are recorded as one: browsers show
// a GIF frame with a shorter delay for a tenth of a second.
inline constexpr int kShortestFrameDelay = 2;
// The longest delay a GIF frame can hold; a longer one is cut to it.
inline constexpr int kLongestFrameDelay = 65535;

struct GifRecording {
  std::string path;
  int fd = -1;
  GifFileType* gif = nullptr;        // the encoder, from the first frame on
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

// Creates or empties the file at path for the recording. False with a
// one-line reason when it cannot be written, or not in place (a pipe, a
// terminal); nothing is then left open.
bool start_recording(GifRecording& recording, const std::string& path, std::string& reason);

// Records the picture of source as shown at time, where only rows first_row
// to end_row - 1 may have changed since the last call: a frame of the
// rectangle that changed, none when nothing did; one shown less than
// kShortestFrameDelay after the last is joined to it. False, with a one-line
// reason, when a write fails: the recording stops there, and the file keeps
// the frames written before.
bool record_frame(GifRecording& recording, const DisplaySource& source, int first_row, int end_row,
                  MonotonicTime time, std::string& reason);

// Sets the last frame's delay to last until end and closes the file; a
// recording that holds no frame removes its file. Does nothing once finished.
void finish_recording(GifRecording& recording, MonotonicTime end);

}  // namespace quombel
