#include "platform/gif/gif_recording.h"

#include <gif_lib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/gif/gif_memory.h"
#include "support/gif_frames.h"

namespace quombel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Picture = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

constexpr std::size_t kPictureBytes = std::size_t{kPictureWidth} * kPictureHeight;
const ScreenRect kWhole{0, 0, kPictureWidth, kPictureHeight};

std::array<Rgb, 16> test_palette() {
  std::array<Rgb, 16> palette{};
  for (int i = 0; i < 16; ++i) {
    palette[i] = Rgb{static_cast<std::uint8_t>(i * 15), static_cast<std::uint8_t>(i * 3),
                     static_cast<std::uint8_t>(255 - i * 9)};
  }
  return palette;
}

// rect's rows of picture, one after another, as a recording is handed them.
Picture rows_of(const Picture& picture, const ScreenRect& rect) {
  Picture rows;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const auto start = picture.begin() + y * kPictureWidth + rect.x;
    rows.insert(rows.end(), start, start + rect.width);
  }
  return rows;
}

struct Decoded {
  testing::GifFile file;
  std::vector<Picture> pictures;  // after each frame
  std::vector<int> delays;
};

// The bytes as a file that giflib reads back.
Decoded decode(const Bytes& bytes) {
  char name[] = "/tmp/quombel-gif-XXXXXX";
  const int fd = mkstemp(name);
  close(fd);
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  Decoded decoded;
  decoded.file = testing::read_gif(name, [&](const testing::GifFrame& frame, const Picture& shown) {
    decoded.pictures.push_back(shown);
    decoded.delays.push_back(frame.delay);
  });
  unlink(name);
  return decoded;
}

int put_bytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* bytes = static_cast<Bytes*>(gif->UserData);
  bytes->insert(bytes->end(), data, data + length);
  return length;
}

// The header giflib's writer makes: what the desktop's recordings began
// with when giflib wrote it, which they keep byte for byte.
Bytes giflib_header(const std::array<Rgb, 16>& palette) {
  Bytes bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, put_bytes, &error);
  EGifSetGifVersion(gif, true);
  GifColorType colours[16];
  for (std::size_t i = 0; i < 16; ++i) {
    colours[i] = GifColorType{palette[i].red, palette[i].green, palette[i].blue};
  }
  ColorMapObject* map = GifMakeMapObject(16, colours);
  EGifPutScreenDesc(gif, kPictureWidth, kPictureHeight, 8, 0, map);
  GifFreeMapObject(map);
  const GifByteType forever[] = {1, 0, 0};
  EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
  EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
  EGifPutExtensionBlock(gif, 3, forever);
  EGifPutExtensionTrailer(gif);
  const Bytes header = bytes;
  EGifCloseFile(gif, &error);
  return header;
}

TEST(GifStream, TheHeaderIsTheOneGiflibWrites) {
  GifMemory memory{{}, 1 << 20};
  GifRecording recording;
  start_gif_recording(recording, "run", gif_memory_sink(memory));
  const Picture picture(kPictureBytes, 3);
  std::string reason;
  ASSERT_TRUE(
      record_change(recording, kWhole, picture.data(), test_palette(), MonotonicTime{}, reason));
  const Bytes header = giflib_header(test_palette());
  ASSERT_GT(memory.bytes.size(), header.size());
  EXPECT_EQ(Bytes(memory.bytes.begin(), memory.bytes.begin() + header.size()), header);
  EXPECT_EQ(memory.bytes.back(), kGifEnd);
}

// In memory as in a file: whole after every frame, a frame joined to the last
// made again in its place, however much shorter, and a write past the limit
// ending the recording with the frames before kept and one line saying so.
TEST(GifStream, AMemoryRecordingIsWholeAfterEachFrameAndStopsAtItsLimit) {
  GifMemory memory{{}, 40'000};
  GifRecording recording;
  start_gif_recording(recording, "the page", gif_memory_sink(memory));
  Picture picture(kPictureBytes, 0);
  std::mt19937 random(4);
  const auto noise = [&](int first_row, int rows) {
    for (int i = first_row * kPictureWidth; i < (first_row + rows) * kPictureWidth; ++i) {
      picture[i] = static_cast<std::uint8_t>(random() & 15);
    }
  };
  struct Step {
    int ms;
    ScreenRect changed;
    std::function<void()> paint;
    bool kept;  // the file holds it
  };
  const std::vector<Step> steps = {
      {0, kWhole, [] {}, true},
      {100, {0, 10, 640, 20}, [&] { noise(10, 20); }, true},
      // 10 ms later: joined to the noise, which it paints over, so the frame shrinks.
      {110, {0, 10, 640, 20}, [&] { std::fill_n(picture.begin() + 10 * 640, 20 * 640, 6); }, true},
      {200, {0, 0, 640, 240}, [&] { noise(0, 240); }, false},  // past the limit
  };
  std::vector<Picture> kept;
  std::vector<std::size_t> sizes;
  std::string reason;
  for (const Step& step : steps) {
    step.paint();
    const bool written =
        record_change(recording, step.changed, rows_of(picture, step.changed).data(),
                      test_palette(), MonotonicTime{} + milliseconds(step.ms), reason);
    EXPECT_EQ(written, step.kept) << "at " << step.ms << " ms";
    if (step.kept && step.ms == 110)
      kept.back() = picture;
    else if (step.kept)
      kept.push_back(picture);
    sizes.push_back(memory.bytes.size());
    const Decoded decoded = decode(memory.bytes);
    ASSERT_EQ(decoded.file.fault, "") << "at " << step.ms << " ms";
    EXPECT_TRUE(decoded.pictures == kept) << "at " << step.ms << " ms";
  }
  EXPECT_LT(sizes[2], sizes[1]) << "the old frame's tail is cut";
  EXPECT_EQ(reason, std::string("the recording to 'the page' stopped: ") + kGifMemoryFull +
                        "; the frames before are kept");
  EXPECT_LE(memory.bytes.size(), memory.limit);
  // Nothing more once stopped.
  const Bytes stopped = memory.bytes;
  EXPECT_TRUE(record_change(recording, kWhole, picture.data(), test_palette(),
                            MonotonicTime{} + milliseconds(300), reason));
  finish_gif_recording(recording, MonotonicTime{} + milliseconds(400));
  EXPECT_EQ(memory.bytes, stopped);
  // The second frame was shown until the one that could not be kept.
  EXPECT_EQ(decode(memory.bytes).delays, (std::vector<int>{10, 10}));
}

// A compressor of another's (Windows' own) wrapped around the program's LZW:
// each frame's size, every pixel of it, and a failure at frame fail_at.
struct OtherCompressor {
  LzwEncoder lzw;
  long long pixels_due = 0;
  long long pixels_given = 0;
  int frames = 0;
  int fail_at = -1;
};

GifCompressor other_compressor(OtherCompressor& other) {
  return GifCompressor{&other,
                       [](void* place, Bytes& out, int width, int height) {
                         auto& other = *static_cast<OtherCompressor*>(place);
                         other.pixels_due += static_cast<long long>(width) * height;
                         begin_lzw(other.lzw, out);
                       },
                       [](void* place, const std::uint8_t* pixels, int count) {
                         auto& other = *static_cast<OtherCompressor*>(place);
                         other.pixels_given += count;
                         add_lzw_pixels(other.lzw, pixels, count);
                       },
                       [](void* place, const char*& why) {
                         auto& other = *static_cast<OtherCompressor*>(place);
                         if (other.frames++ == other.fail_at) {
                           why = "the compressor failed";
                           return false;
                         }
                         end_lzw(other.lzw);
                         return true;
                       }};
}

// Another compressor is given each frame's rectangle and every pixel of it,
// and what it makes is the frame's data; one that fails stops the recording
// as a sink that fails does, the GIF keeping the frames before.
TEST(GifRecording, AnotherCompressorMakesTheFramesOrStopsTheRecording) {
  for (const int fail_at : {-1, 3}) {
    SCOPED_TRACE(fail_at);
    GifMemory own{{}, 1 << 24};
    GifMemory others{{}, 1 << 24};
    GifRecording with_own;
    GifRecording with_other;
    OtherCompressor other;
    other.fail_at = fail_at;
    start_gif_recording(with_own, "run", gif_memory_sink(own));
    start_gif_recording(with_other, "run", gif_memory_sink(others));
    with_other.compressor = other_compressor(other);
    Picture picture(kPictureBytes, 1);
    std::vector<Picture> shown;
    std::mt19937 random(9);
    std::string reason;
    for (int frame = 0; frame < 6; ++frame) {
      // Frames 2 and 3 come 10 ms apart: the second is joined to the first.
      const int ms = frame * 100 - (frame == 3 ? 90 : 0);
      const ScreenRect rect = frame == 0 ? kWhole : ScreenRect{frame * 7, frame * 11, 100, 50};
      for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; x += 3) {
          picture[y * kPictureWidth + x] = static_cast<std::uint8_t>(random() & 15);
        }
      }
      const Picture rows = rows_of(picture, rect);
      const MonotonicTime time = MonotonicTime{} + milliseconds(ms);
      ASSERT_TRUE(record_change(with_own, rect, rows.data(), test_palette(), time, reason));
      const bool written =
          record_change(with_other, rect, rows.data(), test_palette(), time, reason);
      EXPECT_EQ(written, frame != fail_at) << frame;
      if (frame < fail_at || fail_at < 0) {
        if (frame == 3) shown.pop_back();
        shown.push_back(picture);
      }
    }
    finish_gif_recording(with_own, MonotonicTime{} + milliseconds(900));
    finish_gif_recording(with_other, MonotonicTime{} + milliseconds(900));
    const Decoded decoded = decode(others.bytes);
    ASSERT_EQ(decoded.file.fault, "");
    EXPECT_TRUE(decoded.pictures == shown);
    if (fail_at < 0) {
      EXPECT_EQ(other.pixels_given, other.pixels_due);
      EXPECT_EQ(others.bytes, own.bytes);
    } else {
      EXPECT_EQ(reason,
                "the recording to 'run' stopped: the compressor failed; the frames "
                "before are kept");
    }
  }
}

}  // namespace
}  // namespace quombel
