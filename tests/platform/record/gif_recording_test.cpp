/*
 * Records pictures into GIF files and reads them back with a separate decoder, comparing
 * rectangles, delays, transparency and the final picture. A recording is started on a path, given
 * frames with a row range and a time, and finished with the time at which the last frame stops
 * being shown. Times are made up from a fixed start, so no test waits and each delay can be worked
 * out by hand. The later tests cover paths that are refused, a recording without frames, and
 * writes that fail midway.
 */
#include "platform/record/gif_recording.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "support/gif_frames.h"

namespace quombel {
namespace {

using testing::GifFile;
using testing::GifFrame;
using testing::read_gif;
using Picture = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

constexpr std::size_t kPictureBytes = std::size_t{kPictureWidth} * kPictureHeight;

std::array<Rgb, 16> test_palette() {
  std::array<Rgb, 16> palette{};
  for (int i = 0; i < 16; ++i) {
    // The largest values are 240, 255 and 105, so none wraps in a byte. The three channels follow
    // different slopes, so swapped channels show up as a wrong colour.
    palette[i] = Rgb{static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i * 3),
                     static_cast<std::uint8_t>(i * 7)};
  }
  return palette;
}

struct Folder {
  std::filesystem::path path;
  Folder() {
    // A writable array, not a pointer to a literal, because mkdtemp replaces the six X characters
    // in place.
    char name[] = "/tmp/quombel-recording-XXXXXX";
    path = mkdtemp(name);
  }
  ~Folder() { std::filesystem::remove_all(path); }
};

// A picture, the display's view of it, and a clock of its own.
struct Shown {
  Picture picture = Picture(kPictureBytes, 0);
  // Stays 0 while the tests repaint the picture, so the frames they expect must come from
  // comparing pixels and not from a new revision number.
  std::uint32_t revision = 0;
  MonotonicTime start{};
  // Hands out pointers into this object, so the source must not be used after it is gone or after
  // the picture's storage is replaced.
  DisplaySource source() const { return DisplaySource{picture.data(), &revision, test_palette()}; }
  MonotonicTime at(int ms) const { return start + milliseconds(ms); }
  // Paints without clipping, so the rectangle must lie inside the picture. An empty rectangle
  // paints nothing, which is how a step leaves the picture unchanged.
  void fill(int x, int y, int width, int height, std::uint8_t colour) {
    for (int row = y; row < y + height; ++row) {
      for (int column = x; column < x + width; ++column) {
        picture[row * kPictureWidth + column] = colour;
      }
    }
  }
};

struct Decoded {
  GifFile file;
  std::vector<GifFrame> frames;
  Picture last;
};

// Keeps each frame in order, but only the picture as it stands after the last one. With no frames
// the picture stays an empty vector.
Decoded decode(const std::filesystem::path& path) {
  Decoded decoded;
  decoded.file = read_gif(path, [&decoded](const GifFrame& frame, const Picture& picture) {
    decoded.frames.push_back(frame);
    decoded.last = picture;
  });
  return decoded;
}

// A recording started into a file of its own, of a picture of its own.
class GifRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(start_recording(recording, path, reason)) << reason; }
  // Also runs after tests that have already finished the recording; the second call does nothing.
  // When a test stops early at a failed assertion, this still closes the file before the folder is
  // removed.
  void TearDown() override { finish_recording(recording, shown.at(0)); }

  // Declared before path, which is built from it, and before recording, so that the folder is
  // destroyed after both.
  Folder folder;
  std::filesystem::path path = folder.path / "run.gif";
  GifRecording recording;
  std::string reason;
  Shown shown;
};

std::vector<int> delays(const Decoded& decoded) {
  std::vector<int> found;
  for (const GifFrame& frame : decoded.frames) found.push_back(frame.delay);
  return found;
}

TEST_F(GifRecordingTest, EachFrameIsTheChangedRectangleAndTheFileIsWholeAfterEach) {
  std::mt19937 random(3);
  for (std::uint8_t& a : shown.picture) a = static_cast<std::uint8_t>(random() & 0x0F);

  struct Step {
    int ms;
    ScreenRect fill;  // painted with the colour before the frame
    std::uint8_t colour;
    std::optional<ScreenRect> frame;  // the frame expected, if any
  };
  const std::vector<Step> steps = {
      {0, {}, 0, ScreenRect{0, 0, 640, 480}},
      {50, {100, 10, 31, 11}, 9, ScreenRect{100, 10, 31, 11}},
      {120, {0, 479, 1, 1}, 14, ScreenRect{0, 479, 1, 1}},
      {300, {}, 0, std::nullopt},  // shown again, unchanged: no frame
      {400, {639, 0, 1, 1}, 2, ScreenRect{639, 0, 1, 1}},
      // Striped in every colour but the one left for the pixels that stay,
      // then in all sixteen, where no colour is left.
      {450, {0, 100, 640, 30}, 0, ScreenRect{0, 100, 640, 30}},
      {500, {0, 100, 640, 30}, 0, ScreenRect{0, 100, 640, 30}},
  };
  int frames = 0;
  // With 15 colours value 15 stays unused and can mark unchanged pixels; with 16 nothing is free.
  // The shift of 1 makes column 0 go from 0 to 1 at the second striping. Without it that column
  // would stay 0 and the changed rectangle would begin further right.
  const auto stripes = [this](int colours, int shift) {
    for (int y = 100; y < 130; ++y) {
      for (int x = 0; x < kPictureWidth; ++x) {
        shown.picture[y * kPictureWidth + x] = static_cast<std::uint8_t>((x + shift) % colours);
      }
    }
  };
  for (const Step& step : steps) {
    shown.fill(step.fill.x, step.fill.y, step.fill.width, step.fill.height, step.colour);
    // Follows the fill, which would otherwise paint over the stripes.
    if (step.ms == 450) stripes(15, 0);
    if (step.ms == 500) stripes(16, 1);
    ASSERT_TRUE(
        record_frame(recording, shown.source(), 0, kPictureHeight, shown.at(step.ms), reason))
        << reason;
    if (step.frame) ++frames;
    // Read back while the recording is still open: a run that ends abruptly must leave a playable
    // file up to its latest frame.
    const Decoded decoded = decode(path);
    ASSERT_EQ(decoded.file.fault, "") << "after the frame at " << step.ms << " ms";
    ASSERT_EQ(decoded.file.frames, frames);
    if (step.frame) {
      const GifFrame& last = decoded.frames.back();
      EXPECT_EQ((ScreenRect{last.x, last.y, last.width, last.height}), *step.frame)
          << "at " << step.ms << " ms";
    }
    // Holds for the step without a frame as well, since the earlier frames already add up to the
    // same picture.
    EXPECT_EQ(decoded.last, shown.picture) << "at " << step.ms << " ms";
  }
  // The end time gives the last frame its delay: from 500 to 1000 ms is 50 hundredths. The
  // unchanged picture at 300 ms does not split the frame before it, which lasts from 120 to 400
  // ms, 28 hundredths.
  finish_recording(recording, shown.at(1000));

  const Decoded decoded = decode(path);
  ASSERT_EQ(decoded.file.fault, "");
  EXPECT_EQ(decoded.file.version, "GIF89a");
  EXPECT_EQ(decoded.file.width, 640);
  EXPECT_EQ(decoded.file.height, 480);
  EXPECT_TRUE(decoded.file.loops);
  ASSERT_EQ(decoded.file.palette.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    const Rgb want = test_palette()[i];
    const GifColorType got = decoded.file.palette[i];
    // Compared as ints so that a mismatch prints numbers, where bytes could print as characters.
    EXPECT_EQ(std::vector<int>({got.Red, got.Green, got.Blue}),
              std::vector<int>({want.red, want.green, want.blue}))
        << "colour " << i;
  }
  // Shown at 0, 50, 120, 400, 450 and 500 ms; the run ended at 1000.
  EXPECT_EQ(delays(decoded), (std::vector<int>{5, 7, 28, 5, 5, 50}));
  std::vector<int> transparent;
  for (const GifFrame& frame : decoded.frames) transparent.push_back(frame.transparent);
  // The first frame has nothing beneath it to let through. The next four paint only 9, 14, 2 and 0
  // to 14, so 15 is free in each; the last uses all sixteen.
  EXPECT_EQ(transparent,
            (std::vector<int>{NO_TRANSPARENT_COLOR, 15, 15, 15, 15, NO_TRANSPARENT_COLOR}));
  for (const GifFrame& frame : decoded.frames) EXPECT_EQ(frame.disposal, DISPOSE_DO_NOT);
  EXPECT_EQ(decoded.last, shown.picture);
}

TEST_F(GifRecordingTest, FramesTooCloseAreJoinedAndTheTimeLineKeepsItsHundredths) {
  // A failed ASSERT leaves only this lambda, so the calls after it still run.
  const auto frame_at = [&](int ms, int first_row, int end_row) {
    ASSERT_TRUE(record_frame(recording, shown.source(), first_row, end_row, shown.at(ms), reason))
        << reason;
  };
  frame_at(0, 0, 480);
  // At 4 ms the time rounds to hundredth 0, the same as the first frame's, so this pixel has to be
  // added to that frame and not to one with no delay.
  shown.fill(300, 300, 1, 1, 8);
  frame_at(4, 300, 301);  // joined to the first frame, which stays opaque
  // At the display's pace, 16.7 ms apart: 0, 1.7, 3.3, 5 and 6.7 hundredths.
  std::mt19937 random(5);
  for (int row = 0; row < 40; ++row) {
    for (int x = 0; x < kPictureWidth; ++x) {
      shown.picture[(200 + row) * kPictureWidth + x] = static_cast<std::uint8_t>(random() & 15);
    }
  }
  frame_at(17, 200, 240);
  shown.fill(10, 20, 4, 4, 5);
  frame_at(33, 20, 24);  // 3 hundredths, 1 after the last: joined to it
  // Taken while the noise is still in the joined frame. The next call rewrites that frame in fewer
  // bytes, so the file must be shortened or the old bytes would remain after the new end.
  const auto joined_size = std::filesystem::file_size(path);
  // The noise painted over again, so that the joined frame comes out smaller.
  shown.fill(0, 200, 640, 40, 0);
  frame_at(34, 0, 480);
  EXPECT_LT(std::filesystem::file_size(path), joined_size) << "the old frame's tail is cut";
  shown.fill(600, 400, 2, 2, 7);
  // 50 ms is hundredth 5, three after the joined frame at 2, so this one stands alone.
  frame_at(50, 400, 402);
  // Rows outside the range given are not looked at.
  shown.fill(0, 470, 3, 3, 3);
  frame_at(52, 0, 470);
  finish_recording(recording, shown.at(60));

  const Decoded decoded = decode(path);
  ASSERT_EQ(decoded.file.fault, "");
  ASSERT_EQ(decoded.frames.size(), 3u);
  EXPECT_EQ(decoded.frames[0].transparent, NO_TRANSPARENT_COLOR);
  // The rectangle keeps the whole area touched since the frame before, even where the noise was
  // painted back to 0: from the small square at row 20 down to the end of the noise at row 240,
  // hence a height of 220.
  const GifFrame& joined = decoded.frames[1];
  EXPECT_EQ((ScreenRect{joined.x, joined.y, joined.width, joined.height}),
            (ScreenRect{0, 20, 640, 220}));
  // At 0, 2 and 5 hundredths; the last is held for the shortest delay at least.
  EXPECT_EQ(delays(decoded), (std::vector<int>{2, 3, kShortestFrameDelay}));
  // Rows 470 to 472 were painted but lay outside the last range given, so the recording must still
  // show them as 0.
  Picture expected = shown.picture;
  for (int row = 470; row < 473; ++row) {
    for (int x = 0; x < 3; ++x) expected[row * kPictureWidth + x] = 0;
  }
  EXPECT_EQ(decoded.last, expected);
}

TEST(GifRecording, RefusesWhatCannotBeWrittenInPlaceAndLeavesNothingOpen) {
  Folder folder;
  const auto fifo = folder.path / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto read_fifo = folder.path / "read-fifo";
  ASSERT_EQ(mkfifo(read_fifo.c_str(), 0600), 0);
  // A FIFO with no reader already fails to open for writing without blocking. Holding a reader
  // here lets that opening succeed, so the refusal has to come from a look at the kind of file.
  const int reader = open(read_fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  struct Case {
    std::filesystem::path path;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {folder.path / "missing" / "run.gif", "No such file or directory"},
      {folder.path, "Is a directory"},
      {fifo, "No such device or address"},
      {read_fifo, "not a file that can be written in place"},
  };
  // dup returns the lowest free descriptor. If a refused start kept one open, the dup after it
  // would return a higher number than this.
  const int next_fd = dup(0);
  close(next_fd);
  for (const Case& c : cases) {
    GifRecording recording;
    std::string reason;
    EXPECT_FALSE(start_recording(recording, c.path, reason)) << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
    const int fd = dup(0);
    EXPECT_EQ(fd, next_fd) << c.path << ": no file left open";
    close(fd);
  }
  close(reader);
}

TEST(GifRecording, OneWithNoFrameLeavesNoFileAndAnOldFileIsReplaced) {
  Folder folder;
  const auto path = folder.path / "run.gif";
  std::ofstream(path) << "an older file";
  GifRecording recording;
  std::string reason;
  ASSERT_TRUE(start_recording(recording, path, reason)) << reason;
  // The old content is gone as soon as the recording starts, and nothing is written before the
  // first frame.
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  finish_recording(recording, MonotonicTime{});
  EXPECT_FALSE(std::filesystem::exists(path));
  finish_recording(recording, MonotonicTime{});  // once finished, nothing more
}

// A file that may grow only so far, as a disk that fills: SIGXFSZ ignored, a
// write beyond the limit fails with EFBIG.
struct SizeLimit {
  rlimit saved{};
  struct sigaction previous {};
  explicit SizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    // The signal is ignored before the limit drops, since its default action ends the process. The
    // destructor goes the other way and lifts the limit first.
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limit = saved;
    // Only the soft limit changes; the hard one stays, so the old value can be restored without
    // privileges. The limit holds for every file the process writes meanwhile.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~SizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);
  }
};

TEST_F(GifRecordingTest, AFailedWriteEndsTheRecordingAndKeepsTheFramesBefore) {
  std::mt19937 random(11);
  {
    // The two flat frames fit easily. The noise covers 153,600 pixels of sixteen equally likely
    // colours, about 4 bits each, so it needs some 76,800 bytes.
    const SizeLimit limit(20'000);
    ASSERT_TRUE(record_frame(recording, shown.source(), 0, 480, shown.at(0), reason)) << reason;
    shown.fill(5, 5, 10, 10, 4);
    ASSERT_TRUE(record_frame(recording, shown.source(), 0, 480, shown.at(100), reason)) << reason;
    // Noise that cannot fit in what is left.
    for (std::size_t i = 0; i < kPictureBytes / 2; ++i) {
      shown.picture[i] = static_cast<std::uint8_t>(random() & 15);
    }
    EXPECT_FALSE(record_frame(recording, shown.source(), 0, 480, shown.at(250), reason));
    EXPECT_EQ(reason, "the recording to '" + path.string() +
                          "' stopped: File too large; the frames before are kept");
    shown.fill(0, 400, 10, 10, 1);
    EXPECT_TRUE(record_frame(recording, shown.source(), 0, 480, shown.at(300), reason))
        << "nothing more is recorded, and nothing more complains";
  }
  // The later end time must not count: the second frame lasts from 100 to 250 ms, the failed
  // frame's time, and not to 400.
  finish_recording(recording, shown.at(400));
  const Decoded decoded = decode(path);
  ASSERT_EQ(decoded.file.fault, "");
  // The second frame was shown until the one that could not be written.
  EXPECT_EQ(delays(decoded), (std::vector<int>{10, 15}));
  // Built by hand, because the shown picture already holds the noise that was never recorded.
  Picture second(kPictureBytes, 0);
  for (int y = 5; y < 15; ++y) {
    for (int x = 5; x < 15; ++x) second[y * kPictureWidth + x] = 4;
  }
  EXPECT_EQ(decoded.last, second);

  // A device that takes nothing fails at the first frame, and is left where it is.
  GifRecording full;
  ASSERT_TRUE(start_recording(full, "/dev/full", reason)) << reason;
  EXPECT_FALSE(record_frame(full, shown.source(), 0, 480, shown.at(0), reason));
  EXPECT_EQ(reason,
            "the recording to '/dev/full' stopped: No space left on device; the frames "
            "before are kept");
  // A recording without frames normally removes its file, but a device is not its own to delete.
  finish_recording(full, shown.at(10));
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

}  // namespace
}  // namespace quombel
