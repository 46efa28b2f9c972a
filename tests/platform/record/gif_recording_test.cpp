#include "platform/record/recorder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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
  void SetUp() override { ASSERT_TRUE(start_recorder(recording, path, reason)) << reason; }
  void TearDown() override { finish_recorder(recording, shown.at(0)); }

  Folder folder;
  std::filesystem::path path = folder.path / "run.gif";
  Recorder recording;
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
  const auto stripes = [this](int colours, int shift) {
    for (int y = 100; y < 130; ++y) {
      for (int x = 0; x < kPictureWidth; ++x) {
        shown.picture[y * kPictureWidth + x] = static_cast<std::uint8_t>((x + shift) % colours);
      }
    }
  };
  for (const Step& step : steps) {
    shown.fill(step.fill.x, step.fill.y, step.fill.width, step.fill.height, step.colour);
    if (step.ms == 450) stripes(15, 0);
    if (step.ms == 500) stripes(16, 1);
    ASSERT_TRUE(hand_frame(recording, shown.source(), 0, kPictureHeight, shown.at(step.ms), reason))
        << reason;
    if (step.frame) ++frames;
    ASSERT_TRUE(settle_recorder(recording, reason)) << reason;
    const Decoded decoded = decode(path);
    ASSERT_EQ(decoded.file.fault, "") << "after the frame at " << step.ms << " ms";
    ASSERT_EQ(decoded.file.frames, frames);
    if (step.frame) {
      const GifFrame& last = decoded.frames.back();
      EXPECT_EQ((ScreenRect{last.x, last.y, last.width, last.height}), *step.frame)
          << "at " << step.ms << " ms";
    }
    EXPECT_EQ(decoded.last, shown.picture) << "at " << step.ms << " ms";
  }
  finish_recorder(recording, shown.at(1000));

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
    EXPECT_EQ(std::vector<int>({got.Red, got.Green, got.Blue}),
              std::vector<int>({want.red, want.green, want.blue}))
        << "colour " << i;
  }
  // Shown at 0, 50, 120, 400, 450 and 500 ms; the run ended at 1000.
  EXPECT_EQ(delays(decoded), (std::vector<int>{5, 7, 28, 5, 5, 50}));
  std::vector<int> transparent;
  for (const GifFrame& frame : decoded.frames) transparent.push_back(frame.transparent);
  EXPECT_EQ(transparent,
            (std::vector<int>{NO_TRANSPARENT_COLOR, 15, 15, 15, 15, NO_TRANSPARENT_COLOR}));
  for (const GifFrame& frame : decoded.frames) EXPECT_EQ(frame.disposal, DISPOSE_DO_NOT);
  EXPECT_EQ(decoded.last, shown.picture);
}

TEST_F(GifRecordingTest, FramesTooCloseAreJoinedAndTheTimeLineKeepsItsHundredths) {
  const auto frame_at = [&](int ms, int first_row, int end_row) {
    ASSERT_TRUE(hand_frame(recording, shown.source(), first_row, end_row, shown.at(ms), reason))
        << reason;
    ASSERT_TRUE(settle_recorder(recording, reason)) << reason;
  };
  frame_at(0, 0, 480);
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
  const auto joined_size = std::filesystem::file_size(path);
  // The noise painted over again, so that the joined frame comes out smaller.
  shown.fill(0, 200, 640, 40, 0);
  frame_at(34, 0, 480);
  EXPECT_LT(std::filesystem::file_size(path), joined_size) << "the old frame's tail is cut";
  shown.fill(600, 400, 2, 2, 7);
  frame_at(50, 400, 402);
  // Rows outside the range given are not looked at.
  shown.fill(0, 470, 3, 3, 3);
  frame_at(52, 0, 470);
  finish_recorder(recording, shown.at(60));

  const Decoded decoded = decode(path);
  ASSERT_EQ(decoded.file.fault, "");
  ASSERT_EQ(decoded.frames.size(), 3u);
  EXPECT_EQ(decoded.frames[0].transparent, NO_TRANSPARENT_COLOR);
  const GifFrame& joined = decoded.frames[1];
  EXPECT_EQ((ScreenRect{joined.x, joined.y, joined.width, joined.height}),
            (ScreenRect{0, 20, 640, 220}));
  // At 0, 2 and 5 hundredths; the last is held for the shortest delay at least.
  EXPECT_EQ(delays(decoded), (std::vector<int>{2, 3, kShortestFrameDelay}));
  Picture expected = shown.picture;
  for (int row = 470; row < 473; ++row) {
    for (int x = 0; x < 3; ++x) expected[row * kPictureWidth + x] = 0;
  }
  EXPECT_EQ(decoded.last, expected);
}

constexpr char kPipeReason[] = "a pipe, which a recording cannot be written back into";
constexpr char kStandardOutputReason[] =
    "standard output carries the program's text; ./- names a file called -";

// Frames handed far faster than they are encoded (noise, 100 ms apart) all
// reach the file, in order: the drawing waits for room rather than a frame
// being dropped.
TEST_F(GifRecordingTest, NoFrameHandedIsDroppedWhenTheEncoderFallsBehind) {
  std::mt19937 random(9);
  std::vector<Picture> handed;
  for (int frame = 0; frame < 3 * kQueuedFrames + 2; ++frame) {
    for (int i = 0; i < 50'000; ++i) {
      shown.picture[random() % kPictureBytes] = static_cast<std::uint8_t>(random() & 15);
    }
    handed.push_back(shown.picture);
    ASSERT_TRUE(hand_frame(recording, shown.source(), 0, 480, shown.at(frame * 100), reason));
  }
  finish_recorder(recording, shown.at(10'000));
  std::vector<Picture> recorded;
  const GifFile file =
      read_gif(path, [&](const GifFrame&, const Picture& picture) { recorded.push_back(picture); });
  ASSERT_EQ(file.fault, "");
  ASSERT_EQ(recorded.size(), handed.size());
  EXPECT_TRUE(recorded == handed);
}

TEST(GifRecording, RefusesWhatCannotBeWrittenInPlaceAndLeavesNothingOpen) {
  Folder folder;
  const auto fifo = folder.path / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto read_fifo = folder.path / "read-fifo";
  ASSERT_EQ(mkfifo(read_fifo.c_str(), 0600), 0);
  const int reader = open(read_fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  struct Case {
    std::filesystem::path path;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {folder.path / "missing" / "run.gif", "No such file or directory"},
      {folder.path, "Is a directory"},
      {fifo, kPipeReason},
      {read_fifo, kPipeReason},
      {"-", kStandardOutputReason},
  };
  const int next_fd = dup(0);
  close(next_fd);
  for (const Case& c : cases) {
    Recorder recording;
    std::string reason;
    EXPECT_FALSE(start_recorder(recording, c.path, reason)) << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
    const int fd = dup(0);
    EXPECT_EQ(fd, next_fd) << c.path << ": no file left open";
    close(fd);
  }
  close(reader);
}

std::string contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// What was at the path before stays as it was until a first frame is whole,
// and for good when none is: a file, a link and the file it leads to, or
// nothing at all.
TEST(GifRecording, OneWithNoFrameLeavesWhatWasThere) {
  struct Case {
    std::string name;
    bool file;  // a file named notes.txt is there
    bool link;  // the recording goes through a link to it
  };
  for (const Case& c : std::vector<Case>{
           {"nothing", false, false}, {"a file", true, false}, {"a link to a file", true, true}}) {
    Folder folder;
    const auto notes = folder.path / "notes.txt";
    if (c.file) std::ofstream(notes) << "an older file";
    if (c.link) std::filesystem::create_symlink("notes.txt", folder.path / "link");
    const std::vector<std::string> before = names_in(folder.path);
    const auto path = c.link ? folder.path / "link" : notes;
    Recorder recording;
    std::string reason;
    ASSERT_TRUE(start_recorder(recording, path, reason)) << c.name << ": " << reason;
    if (c.file) {
      EXPECT_EQ(contents(notes), "an older file") << c.name << ", started";
    }
    // Nothing to see beside it either, so that a run killed now leaves nothing.
    EXPECT_EQ(names_in(folder.path), before) << c.name << ", started";
    finish_recorder(recording, MonotonicTime{});
    finish_recorder(recording, MonotonicTime{});  // once finished, nothing more
    EXPECT_EQ(names_in(folder.path), before) << c.name;
    if (c.file) {
      EXPECT_EQ(contents(notes), "an older file") << c.name;
    }
    if (c.link) {
      EXPECT_TRUE(std::filesystem::is_symlink(folder.path / "link")) << c.name;
    }
  }
}

// Two runs recording to one name each leave a whole recording, the one whose
// first frame came later in place; through a link, the file it leads to is
// replaced.
TEST(GifRecording, TwoRecordingsToOneNameEachStayWhole) {
  for (const bool through_link : {false, true}) {
    Folder folder;
    const auto target = folder.path / "run.gif";
    std::ofstream(target) << "an older file";
    const auto path = through_link ? folder.path / "link" : target;
    if (through_link) std::filesystem::create_symlink("run.gif", path);
    Shown first;
    Shown second;
    Recorder one;
    Recorder two;
    std::string reason;
    ASSERT_TRUE(start_recorder(one, path, reason)) << reason;
    ASSERT_TRUE(start_recorder(two, path, reason)) << reason;
    // The first draws noise, whose frames are long, the second a band at a
    // time, whose frames are short: in one file, each would cut into the other.
    std::mt19937 random(7);
    for (int frame = 0; frame < 6; ++frame) {
      for (int i = 0; i < 20'000; ++i) {
        first.picture[random() % kPictureBytes] = static_cast<std::uint8_t>(random() & 15);
      }
      second.fill(5, frame * 30, 600, 7, static_cast<std::uint8_t>(9 + frame));
      // The later first frame whole is the one that takes the place.
      ASSERT_TRUE(hand_frame(one, first.source(), 0, 480, first.at(frame * 100), reason));
      if (frame == 0) {
        ASSERT_TRUE(settle_recorder(one, reason));
      }
      ASSERT_TRUE(hand_frame(two, second.source(), 0, 480, second.at(frame * 100), reason));
    }
    finish_recorder(one, first.at(1000));
    finish_recorder(two, second.at(1000));
    const Decoded decoded = decode(target);
    EXPECT_EQ(decoded.file.fault, "") << "through a link: " << through_link;
    EXPECT_EQ(decoded.frames.size(), 6u);
    EXPECT_EQ(decoded.last, second.picture);
    // Byte for byte the file the second makes alone: nothing of the first after its end.
    Shown alone;
    Recorder three;
    const auto alone_path = folder.path / "alone" / "run.gif";
    std::filesystem::create_directory(alone_path.parent_path());
    ASSERT_TRUE(start_recorder(three, alone_path, reason)) << reason;
    for (int frame = 0; frame < 6; ++frame) {
      alone.fill(5, frame * 30, 600, 7, static_cast<std::uint8_t>(9 + frame));
      ASSERT_TRUE(hand_frame(three, alone.source(), 0, 480, alone.at(frame * 100), reason));
    }
    finish_recorder(three, alone.at(1000));
    const std::string made = contents(target);
    const std::string made_alone = contents(alone_path);
    EXPECT_EQ(made.size(), made_alone.size()) << "through a link: " << through_link;
    EXPECT_TRUE(made == made_alone) << "through a link: " << through_link;
    std::filesystem::remove_all(alone_path.parent_path());
    EXPECT_EQ(std::filesystem::is_symlink(path), through_link);
    EXPECT_EQ(names_in(folder.path).size(), through_link ? 2u : 1u) << "nothing left beside it";
  }
}

// A file that may grow only so far, as a shell's limit makes it: SIGXFSZ
// left to end the process, as it does unless the recording sees to it.
struct SizeLimit {
  rlimit saved{};
  struct sigaction previous {};
  explicit SizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    struct sigaction ending {};
    ending.sa_handler = SIG_DFL;
    sigaction(SIGXFSZ, &ending, &previous);
    rlimit limit = saved;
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
    const SizeLimit limit(20'000);
    ASSERT_TRUE(hand_frame(recording, shown.source(), 0, 480, shown.at(0), reason)) << reason;
    shown.fill(5, 5, 10, 10, 4);
    ASSERT_TRUE(hand_frame(recording, shown.source(), 0, 480, shown.at(100), reason)) << reason;
    // Noise that cannot fit in what is left.
    for (std::size_t i = 0; i < kPictureBytes / 2; ++i) {
      shown.picture[i] = static_cast<std::uint8_t>(random() & 15);
    }
    ASSERT_TRUE(hand_frame(recording, shown.source(), 0, 480, shown.at(250), reason));
    EXPECT_FALSE(settle_recorder(recording, reason));
    EXPECT_EQ(reason, "the recording to '" + path.string() +
                          "' stopped: File too large; the frames before are kept");
    shown.fill(0, 400, 10, 10, 1);
    EXPECT_TRUE(hand_frame(recording, shown.source(), 0, 480, shown.at(300), reason))
        << "nothing more is recorded, and nothing more complains";
    EXPECT_TRUE(settle_recorder(recording, reason));
    EXPECT_FALSE(finish_recorder(recording, shown.at(400))) << "the stop was told already";
  }
  finish_recorder(recording, shown.at(400));
  const Decoded decoded = decode(path);
  ASSERT_EQ(decoded.file.fault, "");
  // The second frame was shown until the one that could not be written.
  EXPECT_EQ(delays(decoded), (std::vector<int>{10, 15}));
  Picture second(kPictureBytes, 0);
  for (int y = 5; y < 15; ++y) {
    for (int x = 5; x < 15; ++x) second[y * kPictureWidth + x] = 4;
  }
  EXPECT_EQ(decoded.last, second);

  // A device that takes nothing fails at the first frame, and is left where it is.
  Recorder full;
  ASSERT_TRUE(start_recorder(full, "/dev/full", reason)) << reason;
  ASSERT_TRUE(hand_frame(full, shown.source(), 0, 480, shown.at(0), reason));
  // Not asked before the end: the end tells it.
  EXPECT_TRUE(finish_recorder(full, shown.at(10)));
  EXPECT_EQ(full.queue.stop_line,
            "the recording to '/dev/full' stopped: No space left on device; the frames "
            "before are kept");
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

}  // namespace
}  // namespace quombel
