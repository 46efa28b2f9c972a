#pragma once
// The recording's encoder beside the drawing, on a thread of its own, as
// every system runs it (plain C++ threads): the drawing hands each frame it
// shows, which takes only the rectangle that changed and queues it for the
// encoder (gif_recording.h's operations, into the recording's sink), so that
// the drawing does not wait for the compression. No frame handed is
// dropped; the queue holds a few frames at most, and when the encoder falls
// that far behind the drawing waits for it. Where the compressor is slow,
// frames may be compressed on threads of their own beside the encoder
// (compressors), each frame still decided and written in turn, so that the
// bytes are those of one encoder; the memory held is then a frame more a
// compressor. The file the recording goes to,
// and how a stop's line is said, are each system's (record/recorder.h on
// Linux, win32/record/win32_recorder.h on Windows).

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/frame/frame_convert.h"
#include "platform/frame/row_stamps.h"
#include "platform/gif/gif_recording.h"
#include "platform/platform.h"

namespace quombel {

inline constexpr int kQueuedFrames = 4;

struct QueuedFrame {
  ScreenRect rect;
  MonotonicTime time{};
  std::vector<std::uint8_t> pixels;  // rect's rows, one after another
};

// A compressor on a thread of its own, for a system whose compressor is slow
// (Windows' GIF encoder): each holds its own, and what it does as its thread
// ends (COM let go of, on Windows); nothing when null.
struct FrameCompressor {
  GifCompressor compressor;
  void (*ends)(void* place) = nullptr;
  void* ends_place = nullptr;
  std::thread thread;
};

// A frame between its deciding and its writing, when it is compressed beside
// the encoder.
enum class WorkState { kFree, kDecided, kTaken, kCompressed };

struct EncoderQueue {
  GifRecording recording;  // the encoder's, on its thread while that runs
  // The drawing's side: the picture as last handed, and whether it was.
  std::vector<std::uint8_t> handed;
  SeenRows handed_rows;  // its rows' stamps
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
  // The compressors beside the encoder, set before it starts; none: the
  // encoder compresses each frame itself. With them the encoder decides each
  // frame in order (the delays, the joining of close frames), each frame
  // waits for a compressor, and the encoder writes them in order: up to one
  // more frame than there are compressors, from work_first (modulo works'
  // size), under lock.
  std::vector<FrameCompressor> compressors;
  std::vector<GifFrameWork> works;
  std::vector<WorkState> work_states;
  int work_first = 0;
  int work_count = 0;
  bool compressors_end = false;  // they end once no frame waits for them
  std::mutex lock;
  std::condition_variable moved;  // the queue grew or shrank, or the end came
  std::thread encoder;
};

// Starts the encoder for a recording already started (start_gif_recording);
// the thread it runs on starts with the calling thread's signal mask, where
// there are signals. False with a one-line reason when no thread starts.
bool start_encoder_queue(EncoderQueue& queue, std::string& reason);

// Hands the picture of source as shown at time, where only rows first_row to
// end_row - 1 may have changed since the last call, to the encoder: a frame
// of the rectangle that changed, none when nothing did. Waits while the
// queue is full. False, with the one-line reason, the first time it finds
// the recording stopped (a write failed); the frames before stay in the file.
bool hand_frame(EncoderQueue& queue, const DisplaySource& source, int first_row, int end_row,
                MonotonicTime time, std::string& reason);

// Hands a frame just shown in which only the rows of these bands (top to
// bottom; none: no frame) can have changed, as hand_frame does.
bool hand_shown_bands(EncoderQueue& queue, const DisplaySource& source, const RowBand* bands,
                      int count, MonotonicTime time, std::string& reason);

// Waits until every frame handed is in the file. False, with the one-line
// reason, as hand_frame.
bool settle_encoder_queue(EncoderQueue& queue, std::string& reason);

// Writes what is queued, ends the encoder and finishes the recording
// (finish_gif_recording). True when the recording stopped and no call said
// so yet: stop_line says why. Does nothing once ended; allocates nothing.
bool end_encoder_queue(EncoderQueue& queue, MonotonicTime end);

}  // namespace quombel
