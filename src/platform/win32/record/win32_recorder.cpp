/*
 * Ties together the file, the GIF recording that writes into it and a queue of compressors with a
 * WicGifFrames each, and at the end stops the queue before closing the file.
 */
#include "platform/win32/record/win32_recorder.h"

#include <algorithm>
#include <thread>

namespace quombel {

namespace {

void let_go_of_wic(void* place) {
  close_wic_gif_frames(*static_cast<WicGifFrames*>(place));
}

// A compressor for each core but the drawing's.
int compressor_count() {
  // An unknown core count comes as 0, and the -1 is raised to 1; 8 cores give 7.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 1, 16);
}

}  // namespace

bool start_recorder(Win32Recorder& recorder, const std::string& path, std::string& reason) {
  if (!open_record_file(recorder.file, path, reason)) return false;
  start_gif_recording(recorder.queue.recording, path, record_file_sink(recorder.file));
  recorder.wic.clear();
  recorder.queue.compressors.clear();
  for (int i = 0; i < compressor_count(); ++i) {
    FrameCompressor compressor;
    // A deque that grows at its end leaves its elements where they are, so the pointers kept to
    // earlier ones stay good.
    compressor.compressor = wic_compressor(recorder.wic.emplace_back());
    compressor.ends = let_go_of_wic;
    compressor.ends_place = &recorder.wic.back();
    recorder.queue.compressors.push_back(std::move(compressor));
  }
  if (start_encoder_queue(recorder.queue, reason)) return true;
  close_record_file(recorder.file);
  return false;
}

bool finish_recorder(Win32Recorder& recorder, MonotonicTime end) {
  const bool untold = end_encoder_queue(recorder.queue, end);
  close_record_file(recorder.file);
  return untold;
}

}  // namespace quombel
