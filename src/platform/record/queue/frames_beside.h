#pragma once
// The encoder's thread and its compressors' when frames are compressed
// beside it (encoder_queue.h's compressors): frames decided and written in
// order on the one, compressed on the others.

#include "platform/record/queue/encoder_queue.h"

namespace quombel {

// The encoder's thread: takes the queue's frames in order until it ends and
// every frame decided is written.
void decide_and_write(EncoderQueue& queue);

// A compressor's thread: compresses the frames decided, any one not taken,
// until the compressors end.
void compress_beside(EncoderQueue& queue, FrameCompressor& compressor);

}  // namespace quombel
