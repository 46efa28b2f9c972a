#include "platform/win32/record/win32_recorder.h"

namespace quombel {

namespace {

void let_go_of_wic(void* place) {
  close_wic_gif_frames(*static_cast<WicGifFrames*>(place));
}

}  // namespace

bool start_recorder(Win32Recorder& recorder, const std::string& path, std::string& reason) {
  if (!open_record_file(recorder.file, path, reason)) return false;
  start_gif_recording(recorder.queue.recording, path, record_file_sink(recorder.file));
  recorder.queue.recording.compressor = wic_compressor(recorder.wic);
  recorder.queue.encoder_ends = let_go_of_wic;
  recorder.queue.ends_place = &recorder.wic;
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
