/*
 * Passes frames from the drawing thread to an encoder thread through a ring of slots. hand_frame
 * finds what changed against the picture last handed, copies it into the slot after the last and
 * raises count; the encoder works from first and lowers count when done. One mutex guards
 * positions, flags and the stop line, while pixels are copied and compressed outside it. With
 * compressors set, decide_and_write runs as the encoder's loop instead of encode_queued.
 */
#include "platform/record/queue/encoder_queue.h"

#include <cstring>
#include <system_error>

#include "platform/record/queue/frames_beside.h"

namespace quombel {

namespace {

constexpr std::size_t kPictureBytes = std::size_t{kPictureWidth} * kPictureHeight;

void encode_queued(EncoderQueue& queue) {
  std::unique_lock<std::mutex> held(queue.lock);
  for (;;) {
    // An end with frames still queued does not break the loop: they are recorded first.
    queue.moved.wait(held, [&] { return queue.count > 0 || queue.ending; });
    if (queue.count == 0) break;
    // The drawing fills only the slots after the queue's last, so this one
    // is the encoder's until it is taken off.
    const QueuedFrame& frame = queue.queue[static_cast<std::size_t>(queue.first)];
    held.unlock();
    std::string reason;
    const bool written = record_change(queue.recording, frame.rect, frame.pixels.data(),
                                       queue.palette, frame.time, reason);
    held.lock();
    if (!written) queue.stop_line = std::move(reason);
    // Taken off after the recording, not before: until then hand_frame cannot refill the slot, and
    // settle_encoder_queue still counts the frame as unwritten.
    queue.first = (queue.first + 1) % kQueuedFrames;
    --queue.count;
    queue.moved.notify_all();
  }
}

// The stop line, the first time it is asked for once there is one; under lock.
bool tell_stop(EncoderQueue& queue, std::string& reason) {
  if (queue.stop_line.empty() || queue.stop_told) return true;
  queue.stop_told = true;
  reason = queue.stop_line;
  return false;
}

// Ends the compressors beside the encoder, once it has ended.
void end_compressors(EncoderQueue& queue) {
  {
    const std::lock_guard<std::mutex> held(queue.lock);
    queue.compressors_end = true;
    queue.moved.notify_all();
  }
  for (FrameCompressor& compressor : queue.compressors) {
    if (compressor.thread.joinable()) compressor.thread.join();
  }
}

// Starts the compressors, if the queue has any, each with a frame's room.
void start_compressors(EncoderQueue& queue) {
  const std::size_t count = queue.compressors.size();
  // With two compressors there are three slots, so both can work while the encoder writes or
  // decides another frame. Sized before the threads start, since they index into it.
  queue.works.resize(count == 0 ? 0 : count + 1);
  for (GifFrameWork& work : queue.works) work.pixels.reserve(kPictureBytes);
  queue.work_states.assign(queue.works.size(), WorkState::kFree);
  queue.work_first = 0;
  queue.work_count = 0;
  queue.compressors_end = false;
  for (FrameCompressor& compressor : queue.compressors) {
    compressor.thread = std::thread(compress_beside, std::ref(queue), std::ref(compressor));
  }
}

}  // namespace

bool start_encoder_queue(EncoderQueue& queue, std::string& reason) {
  queue.handed.assign(kPictureBytes, 0);
  queue.handed_rows = SeenRows{};
  queue.handed_any = false;
  queue.first = 0;
  queue.count = 0;
  queue.ending = false;
  queue.stop_line.clear();
  queue.stop_told = false;
  for (QueuedFrame& frame : queue.queue) frame.pixels.assign(kPictureBytes, 0);
  try {
    start_compressors(queue);
    queue.encoder = queue.compressors.empty() ? std::thread(encode_queued, std::ref(queue))
                                              : std::thread(decide_and_write, std::ref(queue));
  } catch (const std::system_error& error) {
    // Compressors already running must be joined, or destroying their threads would end the
    // process; those never started are not joinable and are skipped.
    end_compressors(queue);
    reason = std::string("cannot start its encoder: ") + error.what();
    return false;
  }
  return true;
}

bool hand_frame(EncoderQueue& queue, const DisplaySource& source, int first_row, int end_row,
                MonotonicTime time, std::string& reason) {
  if (!queue.encoder.joinable()) return true;
  ScreenRect rect{0, 0, kPictureWidth, kPictureHeight};
  const RowLook look{source.row_stamps, &queue.handed_rows};
  if (!queue.handed_any) {
    std::memcpy(queue.handed.data(), source.attributes, kPictureBytes);
    note_rows_seen(look, 0, kPictureHeight);
    // Set without the lock, but before the first frame is counted, and the encoder reads it only
    // once count is above 0.
    queue.palette = source.palette;
    queue.handed_any = true;
  } else {
    rect = take_changed_rect(source.attributes, queue.handed.data(), first_row, end_row, look);
  }
  std::unique_lock<std::mutex> held(queue.lock);
  if (!queue.stop_line.empty()) return tell_stop(queue, reason);
  if (is_empty(rect)) return true;
  queue.moved.wait(held, [&] { return queue.count < kQueuedFrames; });
  // With first 3 and count 2 the slot is (3 + 2) % 4 = 1. A frame taken off during the copy moves
  // first up and count down, so the slot stays the next one.
  const int slot = (queue.first + queue.count) % kQueuedFrames;
  held.unlock();
  QueuedFrame& frame = queue.queue[static_cast<std::size_t>(slot)];
  frame.rect = rect;
  frame.time = time;
  copy_rect_rows(queue.handed.data(), rect, frame.pixels.data());
  held.lock();
  ++queue.count;
  queue.moved.notify_all();
  return true;
}

bool hand_shown_bands(EncoderQueue& queue, const DisplaySource& source, const RowBand* bands,
                      int count, MonotonicTime time, std::string& reason) {
  if (count == 0) return true;
  // Bands of rows 2 to 4 and 10 to 11 are handed as first row 2 and end row 12, the rows between
  // them compared as well.
  const RowBand last = bands[count - 1];
  return hand_frame(queue, source, bands[0].first, last.first + last.count, time, reason);
}

bool settle_encoder_queue(EncoderQueue& queue, std::string& reason) {
  if (!queue.encoder.joinable()) return true;
  std::unique_lock<std::mutex> held(queue.lock);
  queue.moved.wait(held, [&] { return queue.count == 0 && queue.work_count == 0; });
  return tell_stop(queue, reason);
}

bool end_encoder_queue(EncoderQueue& queue, MonotonicTime end) {
  if (!queue.encoder.joinable()) return false;
  {
    const std::lock_guard<std::mutex> held(queue.lock);
    queue.ending = true;
    queue.moved.notify_all();
  }
  queue.encoder.join();
  // The encoder waits for frames still being compressed before it ends, so the compressors have to
  // outlive it.
  end_compressors(queue);
  finish_gif_recording(queue.recording, end);
  const bool untold = !queue.stop_line.empty() && !queue.stop_told;
  queue.stop_told = true;
  return untold;
}

}  // namespace quombel
