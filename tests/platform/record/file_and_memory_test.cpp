/*
 * Drives the recording's two kinds of sink directly. The first test sends one run of random
 * pictures both through a Recorder into a file and through a GifRecording into memory, working out
 * the changed rectangles for the second itself, then compares the bytes. The second calls a file
 * sink's functions by hand on a device.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "platform/gif/gif_memory.h"
#include "platform/record/record_file.h"
#include "platform/record/recorder.h"

namespace quombel {
namespace {

constexpr std::size_t kPictureBytes = std::size_t{kPictureWidth} * kPictureHeight;

// The desktop's file and the page's memory are two sinks of one GIF: the
// same frames make the same bytes in both, frames joined and cut short too.
TEST(RecordFile, HoldsTheBytesAMemoryRecordingHolds) {
  // mkdtemp writes the name it made over the X's, so this must be a writable array.
  char folder[] = "/tmp/quombel-record-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::filesystem::path path = std::filesystem::path(folder) / "run.gif";
  Recorder recorder;
  std::string reason;
  ASSERT_TRUE(start_recorder(recorder, path, reason)) << reason;
  GifMemory memory{{}, std::size_t{1} << 30};
  GifRecording recording;
  start_gif_recording(recording, path, gif_memory_sink(memory));

  std::vector<std::uint8_t> picture(kPictureBytes, 0);
  std::vector<std::uint8_t> last(kPictureBytes, 0);
  const std::uint32_t revision = 0;
  std::array<Rgb, 16> palette{};
  for (int i = 0; i < 16; ++i) palette[i] = Rgb{static_cast<std::uint8_t>(i * 16), 0, 9};
  std::mt19937 random(8);
  const MonotonicTime start{};
  for (int frame = 0; frame < 30; ++frame) {
    const int count = frame % 7 == 0 ? 40'000 : 200;
    for (int i = 0; i < count; ++i) picture[random() % kPictureBytes] = random() & 15;
    // A flat band over the noise of the frame before compresses shorter. Frame 8, at 104 ms,
    // follows frame 7, at 91 ms, by one hundredth of a second, close enough to be joined.
    if (frame % 7 == 1) std::fill_n(picture.begin() + 640 * 200, 640 * 100, 2);
    const MonotonicTime time = start + std::chrono::milliseconds(frame * 13);
    ASSERT_TRUE(hand_frame(recorder, DisplaySource{picture.data(), &revision, palette}, 0, 480,
                           time, reason))
        << reason;
    // The first frame is the whole picture, as a comparison with the zeroed last would leave out
    // pixels of colour 0. The rows below are read from last, so it must match picture by then.
    const ScreenRect rect = frame == 0 ? ScreenRect{0, 0, 640, 480}
                                       : take_changed_rect(picture.data(), last.data(), 0, 480);
    if (frame == 0) last = picture;
    std::vector<std::uint8_t> rows;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
      rows.insert(rows.end(), last.begin() + y * 640 + rect.x,
                  last.begin() + y * 640 + rect.x + rect.width);
    }
    ASSERT_TRUE(record_change(recording, rect, rows.data(), palette, time, reason)) << reason;
  }
  // Both end at the same time, since that sets the delay of the last frame. Frames are encoded
  // behind the caller, so the file is read only after this.
  finish_recorder(recorder, start + std::chrono::milliseconds(1000));
  finish_gif_recording(recording, start + std::chrono::milliseconds(1000));
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(written.size(), memory.bytes.size());
  EXPECT_TRUE(written == memory.bytes);
  std::filesystem::remove_all(folder);
}

// A device is written as it is and has no length to cut: a frame joined to
// the one before that comes out shorter ends the stream there, as any other.
TEST(RecordFile, WritesADeviceAFrameCutShorterToo) {
  RecordFile file;
  std::string reason;
  ASSERT_TRUE(open_record_file(file, "/dev/null", reason)) << reason;
  const GifSink sink = record_file_sink(file);
  const std::vector<std::uint8_t> bytes(300, 7);
  const char* why = "";
  EXPECT_TRUE(sink.end_with(sink.place, 0, bytes.data(), 300, why)) << why;
  EXPECT_TRUE(sink.overwrite(sink.place, 100, bytes.data(), 20, why)) << why;
  // Ends the stream at 230, short of the 300 reached before; the next write goes on from there to
  // 290.
  EXPECT_TRUE(sink.end_with(sink.place, 200, bytes.data(), 30, why)) << why;
  EXPECT_TRUE(sink.end_with(sink.place, 230, bytes.data(), 60, why)) << why;
  close_record_file(file);
  EXPECT_TRUE(std::filesystem::exists("/dev/null"));
}

}  // namespace
}  // namespace quombel
