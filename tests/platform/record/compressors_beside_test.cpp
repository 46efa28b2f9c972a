#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "platform/gif/gif_memory.h"
#include "platform/record/queue/encoder_queue.h"

namespace quombel {
namespace {

constexpr std::size_t kPictureBytes = std::size_t{kPictureWidth} * kPictureHeight;

// The program's LZW, taking a random while over each frame, so that frames
// compressed beside the encoder finish out of their order.
struct SlowLzw {
  LzwEncoder lzw;
  std::minstd_rand random;
  int fails_at = -1;  // the frame, of those it compresses, at which it fails
  int frames = 0;
};

GifCompressor slow_lzw(SlowLzw& slow) {
  return GifCompressor{
      &slow,
      [](void* place, std::vector<std::uint8_t>& out, int, int) {
        begin_lzw(static_cast<SlowLzw*>(place)->lzw, out);
      },
      [](void* place, const std::uint8_t* pixels, int count) {
        add_lzw_pixels(static_cast<SlowLzw*>(place)->lzw, pixels, count);
      },
      [](void* place, const char*& why) {
        SlowLzw& slow = *static_cast<SlowLzw*>(place);
        end_lzw(slow.lzw);
        std::this_thread::sleep_for(std::chrono::microseconds(slow.random() % 3000));
        why = "it failed";
        return slow.frames++ != slow.fails_at;
      }};
}

// A queue into memory, with compressors beside its encoder or none.
struct Queued {
  GifMemory memory{{}, std::size_t{1} << 30};
  EncoderQueue queue;
  std::vector<SlowLzw> slow;
  int ended = 0;  // compressors whose threads ended
  std::mutex ended_lock;

  explicit Queued(int compressors) : slow(static_cast<std::size_t>(compressors)) {
    start_gif_recording(queue.recording, "run.gif", gif_memory_sink(memory));
    for (std::size_t i = 0; i < slow.size(); ++i) {
      slow[i].random.seed(static_cast<unsigned>(i + 1));
      FrameCompressor compressor;
      compressor.compressor = slow_lzw(slow[i]);
      compressor.ends = [](void* place) {
        Queued& queued = *static_cast<Queued*>(place);
        const std::lock_guard<std::mutex> held(queued.ended_lock);
        ++queued.ended;
      };
      compressor.ends_place = this;
      queue.compressors.push_back(std::move(compressor));
    }
  }
};

// Frames drawn at random, some close enough to be joined to the one before,
// some large, handed to queue; every settle_at-th one waited for, the bytes
// then taken into settled. The reason of the first that fails, if any.
std::string hand_frames(EncoderQueue& queue, GifMemory& memory, int settle_at,
                        std::vector<std::vector<std::uint8_t>>& settled) {
  std::vector<std::uint8_t> picture(kPictureBytes, 0);
  const std::uint32_t revision = 0;
  std::array<Rgb, 16> palette{};
  for (int i = 0; i < 16; ++i) palette[i] = Rgb{static_cast<std::uint8_t>(i * 16), 3, 9};
  std::mt19937 random(5);
  MonotonicTime time{};
  std::string reason;
  for (int frame = 0; frame < 60; ++frame) {
    const int count = frame % 9 == 0 ? 60'000 : 300;
    for (int i = 0; i < count; ++i) picture[random() % kPictureBytes] = random() & 15;
    time += std::chrono::milliseconds(frame % 4 == 1 ? 5 : 37);
    if (!hand_frame(queue, DisplaySource{picture.data(), &revision, palette}, 0, kPictureHeight,
                    time, reason)) {
      return reason;
    }
    if (frame % settle_at == settle_at - 1) {
      if (!settle_encoder_queue(queue, reason)) return reason;
      settled.push_back(memory.bytes);
    }
  }
  end_encoder_queue(queue, time + std::chrono::milliseconds(500));
  return queue.stop_line;
}

// Frames compressed on several threads are the bytes of frames compressed
// in turn: the GIF whole with every frame handed when settled, frames close
// together joined the same, the same delays; each compressor's thread ends.
TEST(CompressorsBeside, WriteTheBytesOfFramesCompressedInTurn) {
  Queued in_turn(0);
  ASSERT_TRUE(start_encoder_queue(in_turn.queue, in_turn.queue.stop_line));
  std::vector<std::vector<std::uint8_t>> settled_in_turn;
  ASSERT_EQ(hand_frames(in_turn.queue, in_turn.memory, 7, settled_in_turn), "");
  for (const int compressors : {1, 3}) {
    Queued beside(compressors);
    std::vector<std::vector<std::uint8_t>> settled;
    ASSERT_TRUE(start_encoder_queue(beside.queue, beside.queue.stop_line));
    ASSERT_EQ(hand_frames(beside.queue, beside.memory, 7, settled), "");
    EXPECT_EQ(beside.ended, compressors);
    EXPECT_TRUE(settled == settled_in_turn) << compressors << " compressors";
    EXPECT_TRUE(beside.memory.bytes == in_turn.memory.bytes) << compressors << " compressors";
  }
}

// A compressor's failure stops the recording with its reason, once, and the
// frames before it are kept.
TEST(CompressorsBeside, AFailedCompressionStopsTheRecordingWithItsReason) {
  Queued beside(2);
  beside.slow[0].fails_at = 2;
  std::string reason;
  ASSERT_TRUE(start_encoder_queue(beside.queue, reason));
  std::vector<std::vector<std::uint8_t>> settled;
  const std::string stopped = hand_frames(beside.queue, beside.memory, 1, settled);
  EXPECT_EQ(stopped, "the recording to 'run.gif' stopped: it failed; the frames before are kept");
  ASSERT_GE(beside.memory.bytes.size(), 1000u);
  EXPECT_EQ(beside.memory.bytes.back(), kGifEnd);
  EXPECT_FALSE(end_encoder_queue(beside.queue, MonotonicTime{}));
}

}  // namespace
}  // namespace quombel
