#pragma once
// The desktop's recording beside the drawing: the encoder's queue and
// thread (queue/encoder_queue.h), the program's own LZW compressing the
// frames, into the file of record_file.h.

#include <string>

#include "platform/record/queue/encoder_queue.h"
#include "platform/record/record_file.h"

namespace quombel {

struct Recorder {
  RecordFile file;  // the recording's sink
  EncoderQueue queue;
};

// Opens the recording's file (open_record_file) and starts the encoder, its
// thread with every signal blocked, so that the signals the program waits
// for go to the drawing's thread. False with a one-line reason when the
// file cannot be written, or not in place, or the encoder cannot start;
// nothing is then left open or made.
bool start_recorder(Recorder& recorder, const std::string& path, std::string& reason);

// hand_frame and settle_encoder_queue of the recorder's queue.
bool hand_frame(Recorder& recorder, const DisplaySource& source, int first_row, int end_row,
                MonotonicTime time, std::string& reason);
bool settle_recorder(Recorder& recorder, std::string& reason);

// What a window does with each frame it shows: hands it to the recording,
// if there is one, as hand_shown_bands does; the one line of a recording
// that stops goes to standard error, and the run goes on.
void record_shown_frame(Recorder* recorder, const DisplaySource& source, const RowBand* bands,
                        int count, MonotonicTime time);

// Writes what is queued, ends the encoder and finishes the recording
// (end_encoder_queue), and closes the file, which leaves what was at its
// name as it was if it holds no frame. True when the recording stopped and
// no call said so yet: queue.stop_line says why. Does nothing once
// finished; allocates nothing.
bool finish_recorder(Recorder& recorder, MonotonicTime end);

}  // namespace quombel
