#pragma once
// The Windows program's --record: the recording's encoder beside the drawing
// (platform/record/queue/encoder_queue.h), its frames compressed by Windows'
// own GIF encoder (wic_gif_frame.h) into a file that takes the named one's
// place once its first frame is whole (record_file_win32.h). WIC takes tens
// of milliseconds over a frame, so frames are compressed on threads of their
// own, one fewer than the machine's cores (one at least, sixteen at most),
// each with its own WIC, and written in order.

#include <deque>
#include <string>

#include "platform/record/queue/encoder_queue.h"
#include "platform/win32/record/record_file_win32.h"
#include "platform/win32/record/wic_gif_frame.h"

namespace quombel {

struct Win32Recorder {
  Win32RecordFile file;          // the recording's sink
  std::deque<WicGifFrames> wic;  // its compressors', each on its own thread
  EncoderQueue queue;
};

// Opens the recording's file and starts the encoder. False with a one-line
// reason when the file cannot be written, or not in place, or the encoder
// cannot start; nothing is then left open or made.
bool start_recorder(Win32Recorder& recorder, const std::string& path, std::string& reason);

// Writes what is queued, ends the encoder, finishes the recording and
// closes the file, which leaves what was at its name as it was if it holds
// no frame. True when the recording stopped and no call said so yet:
// queue.stop_line says why. Does nothing once finished.
bool finish_recorder(Win32Recorder& recorder, MonotonicTime end);

}  // namespace quombel
