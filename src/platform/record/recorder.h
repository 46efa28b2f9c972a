#pragma once
// The recording made beside the drawing: the drawing hands each frame it
// shows to the recorder, which takes only the rectangle that changed and
// queues it for an encoder on a thread of its own (gif_recording.h's
// operations, into the file of record_file.h), so that the drawing does not wait for the
// compression. No frame handed is dropped; the queue holds a few frames at most, and when the
// encoder falls that far behind the drawing waits for it.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/frame/frame_convert.h"
#include "platform/gif/gif_recording.h"
#include "platform/platform.h"
#include "platform/record/record_file.h"

namespace quombel {

inline constexpr int kQueuedFrames = 4;

struct QueuedFrame {
  ScreenRect rect;
  MonotonicTime time{};
  std::vector<std::uint8_t> pixels;  // rect's rows, one after another
};

struct Recorder {
  RecordFile file;         // the recording's sink
  GifRecording recording;  // the encoder's, on its thread while that runs
  // The drawing's side: the picture as last handed, and whether it was.
  std::vector<std::uint8_t> handed;
  bool handed_any = false;
  std::array<Rgb, 16> palette{};  // the picture's, as the first frame found it
  // The queue, frames first to first + count - 1 (modulo its size), and what
  // the encoder tells back, under lock.
  std::array<QueuedFrame, kQueuedFrames> queue;
  int first = 0;
  int count = 0;
  bool ending = false;     // the encoder ends once the queue is empty
  std::string stop_line;   // why the recording stopped, once it has
  bool stop_told = false;  // the line was handed on
  std::mutex lock;
  std::condition_variable moved;  // the queue grew or shrank, or the end came
  std::thread encoder;
};

// Opens the recording's file (open_record_file) and starts the encoder.
// False with a one-line reason when the file cannot be written, or not in
// place, or the encoder cannot start; nothing is then left open or made.
bool start_recorder(Recorder& recorder, const std::string& path, std::string& reason);

// Hands the picture of source as shown at time, where only rows first_row to
// end_row - 1 may have changed since the last call, to the encoder: a frame
// of the rectangle that changed, none when nothing did. Waits while the
// queue is full. False, with the one-line reason, the first time it finds
// the recording stopped (a write failed); the frames before stay in the file.
bool hand_frame(Recorder& recorder, const DisplaySource& source, int first_row, int end_row,
                MonotonicTime time, std::string& reason);

// Hands a frame just shown in which only the rows of these bands (top to
// bottom; none: no frame) can have changed, as hand_frame does.
bool hand_shown_bands(Recorder& recorder, const DisplaySource& source, const RowBand* bands,
                      int count, MonotonicTime time, std::string& reason);

// What a window does with each frame it shows: hands it to the recording,
// if there is one, as hand_shown_bands does; the one line of a recording
// that stops goes to standard error, and the run goes on.
void record_shown_frame(Recorder* recorder, const DisplaySource& source, const RowBand* bands,
                        int count, MonotonicTime time);

// Waits until every frame handed is in the file. False, with the one-line
// reason, as hand_frame.
bool settle_recorder(Recorder& recorder, std::string& reason);

// Writes what is queued, ends the encoder, finishes the recording
// (finish_gif_recording) and closes the file, which leaves what was at its
// name as it was if it holds no frame. True when the recording stopped and no call said
// so yet: stop_line says why. Does nothing once finished; allocates nothing.
bool finish_recorder(Recorder& recorder, MonotonicTime end);

}  // namespace quombel
