/*
 * Ties the recording's file to the encoder's queue for the drawing's side. Starting opens the
 * file, hands its sink to the recording and only then starts the encoder; frames then go through
 * the queue. The sink keeps a pointer to recorder.file, so the Recorder must not move while
 * recording.
 */
#include "platform/record/recorder.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace quombel {

bool start_recorder(Recorder& recorder, const std::string& path, std::string& reason) {
  if (!open_record_file(recorder.file, path, reason)) return false;
  start_gif_recording(recorder.queue.recording, path, record_file_sink(recorder.file));
  // The signals the program waits for go to the drawing's thread, as before
  // there was an encoder: it starts with all of them blocked.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  // A new thread inherits its creator's mask, so the block must come before the start and the
  // restore after it, whether or not it started.
  pthread_sigmask(SIG_BLOCK, &all, &before);
  const bool started = start_encoder_queue(recorder.queue, reason);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (started) return true;
  close_record_file(recorder.file);
  return false;
}

bool hand_frame(Recorder& recorder, const DisplaySource& source, int first_row, int end_row,
                MonotonicTime time, std::string& reason) {
  return hand_frame(recorder.queue, source, first_row, end_row, time, reason);
}

bool settle_recorder(Recorder& recorder, std::string& reason) {
  return settle_encoder_queue(recorder.queue, reason);
}

void record_shown_frame(Recorder* recorder, const DisplaySource& source, const RowBand* bands,
                        int count, MonotonicTime time) {
  std::string reason;
  if (recorder == nullptr ||
      hand_shown_bands(recorder->queue, source, bands, count, time, reason)) {
    return;
  }
  reason += '\n';
  for (std::string_view left = reason; !left.empty();) {
    const ssize_t wrote = write(STDERR_FILENO, left.data(), left.size());
    // A write cut short by a signal before any byte went out is tried again; a partial one goes on
    // from the rest.
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    left.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

bool finish_recorder(Recorder& recorder, MonotonicTime end) {
  const bool untold = end_encoder_queue(recorder.queue, end);
  // Closed only after the queue has ended, since its last frames still go through this descriptor.
  close_record_file(recorder.file);
  return untold;
}

}  // namespace quombel
