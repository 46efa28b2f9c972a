/*
 * Runs the encoder's loop and the compressors' loop over a ring of frame works. The encoder
 * decides queued frames in order into free slots, compressors take decided ones and may finish in
 * any order, and the encoder writes only the slot at work_first, which keeps the file in order.
 * Each slot goes from free to decided, taken, compressed and back to free, its state changed under
 * the lock and its contents used outside it.
 */
#include "platform/record/queue/frames_beside.h"

namespace quombel {

namespace {

int work_slots(const EncoderQueue& queue) {
  return static_cast<int>(queue.works.size());
}

WorkState& state_of(EncoderQueue& queue, int slot) {
  return queue.work_states[static_cast<std::size_t>(slot)];
}

bool head_compressed(EncoderQueue& queue) {
  return queue.work_count > 0 && state_of(queue, queue.work_first) == WorkState::kCompressed;
}

// The first frame decided that no compressor took, -1 when there is none; under lock.
int next_decided(EncoderQueue& queue) {
  // Oldest first, as the encoder can write nothing until the head is compressed. With three slots,
  // work_first 2 and work_count 2, it looks at slots 2 and 0.
  for (int i = 0; i < queue.work_count; ++i) {
    const int slot = (queue.work_first + i) % work_slots(queue);
    if (state_of(queue, slot) == WorkState::kDecided) return slot;
  }
  return -1;
}

}  // namespace

void decide_and_write(EncoderQueue& queue) {
  std::unique_lock<std::mutex> held(queue.lock);
  for (;;) {
    queue.moved.wait(held, [&] {
      return head_compressed(queue) || (queue.count > 0 && queue.work_count < work_slots(queue)) ||
             (queue.ending && queue.count == 0 && queue.work_count == 0);
    });
    if (head_compressed(queue)) {
      // The frame's slot is the encoder's from its compression to its freeing.
      GifFrameWork& work = queue.works[static_cast<std::size_t>(queue.work_first)];
      held.unlock();
      std::string reason;
      const bool written = put_gif_frame_work(queue.recording, work, reason);
      held.lock();
      if (!written) queue.stop_line = std::move(reason);
      state_of(queue, queue.work_first) = WorkState::kFree;
      queue.work_first = (queue.work_first + 1) % work_slots(queue);
      --queue.work_count;
      queue.moved.notify_all();
      continue;
    }
    // The wait let this through without a compressed head, so an empty queue here means the end
    // has come and every work is written.
    if (queue.count == 0 || queue.work_count == work_slots(queue)) break;
    // The queue's first frame is the encoder's until taken off, as is the
    // free slot after the last decided.
    const QueuedFrame& frame = queue.queue[static_cast<std::size_t>(queue.first)];
    const int slot = (queue.work_first + queue.work_count) % work_slots(queue);
    held.unlock();
    const bool any =
        decide_gif_frame(queue.recording, frame.rect, frame.pixels.data(), queue.palette,
                         frame.time, queue.works[static_cast<std::size_t>(slot)]);
    held.lock();
    // The frame leaves the queue and joins the works under one hold of the lock, so
    // settle_encoder_queue never sees both counts at 0 in between. When nothing was decided the
    // slot stays free for the next frame.
    queue.first = (queue.first + 1) % kQueuedFrames;
    --queue.count;
    if (any) {
      state_of(queue, slot) = WorkState::kDecided;
      ++queue.work_count;
    }
    queue.moved.notify_all();
  }
}

void compress_beside(EncoderQueue& queue, FrameCompressor& compressor) {
  LzwEncoder unused;  // the compressor is always its own
  std::unique_lock<std::mutex> held(queue.lock);
  for (;;) {
    queue.moved.wait(held, [&] { return queue.compressors_end || next_decided(queue) >= 0; });
    const int slot = next_decided(queue);
    if (slot < 0) break;
    // Marked before the lock is let go, so that another compressor woken by the same notice passes
    // over it.
    state_of(queue, slot) = WorkState::kTaken;
    held.unlock();
    compress_gif_frame(queue.works[static_cast<std::size_t>(slot)], unused, compressor.compressor);
    held.lock();
    state_of(queue, slot) = WorkState::kCompressed;
    queue.moved.notify_all();
  }
  held.unlock();
  // Called on the compressor's own thread, after its last frame and without the lock.
  if (compressor.ends != nullptr) compressor.ends(compressor.ends_place);
}

}  // namespace quombel
