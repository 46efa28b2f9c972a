// The picture's row stamps never miss a write: whole runs on the in-memory
// platform, looked at wherever a display could look (each peek, wait and
// the display's close), every row whose pixels moved since the last look
// has a stamp that moved too.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "demo/flow.h"
#include "platform/memory/memory_platform.h"
#include "platform/pc_scan_codes.h"
#include "support/process_end.h"
#include "support/screen_reader.h"
#include "support/services_rig.h"

namespace quombel {
namespace {

using testing::keys_of;

// The in-memory platform with a display that checks the stamps at each look,
// and types a key to end the drawing after so many peeks.
class WatchedDisplay : public MemoryPlatform {
 public:
  int end_drawing_after_peeks = 0;  // none when 0
  int looks = 0;
  long rows_moved = 0;     // rows whose pixels moved between looks
  long rows_stood = 0;     // rows whose stamps stood still
  std::string first_miss;  // the first row that moved with its stamp still

  std::optional<KeyPress> peek_key() override {
    look();
    if (++peeks_ == end_drawing_after_peeks) keys.push_back(KeyPress{'q', 0});
    return MemoryPlatform::peek_key();
  }
  void wait_key() override {
    look();
    MemoryPlatform::wait_key();
  }
  void wait_until(MonotonicTime deadline) override {
    look();
    MemoryPlatform::wait_until(deadline);
  }
  void pause_until(MonotonicTime deadline) override {
    look();
    MemoryPlatform::pause_until(deadline);
  }
  int read_stdin_byte() override {
    look();
    return MemoryPlatform::read_stdin_byte();
  }
  void close_display() override {
    look();
    MemoryPlatform::close_display();
  }
  [[noreturn]] void end_process(int status) override {
    look();
    MemoryPlatform::end_process(status);
  }

 private:
  void look() {
    if (!display_open) return;
    ASSERT_NE(source.row_stamps, nullptr);
    ++looks;
    for (int y = 0; y < kPictureHeight; ++y) {
      const std::uint8_t* row = source.attributes + static_cast<std::size_t>(y) * kPictureWidth;
      std::uint8_t* copy = shown_.data() + static_cast<std::size_t>(y) * kPictureWidth;
      const bool moved = std::memcmp(row, copy, kPictureWidth) != 0;
      const bool stood = source.row_stamps[y / kRowsPerStamp] == stamps_[y];
      if (looked_ && moved && stood && first_miss.empty()) {
        first_miss = "row " + std::to_string(y) + " at look " + std::to_string(looks);
      }
      rows_moved += looked_ && moved;
      rows_stood += looked_ && stood;
      std::memcpy(copy, row, kPictureWidth);
      stamps_[y] = source.row_stamps[y / kRowsPerStamp];
    }
    looked_ = true;
  }

  int peeks_ = 0;
  bool looked_ = false;
  std::vector<std::uint8_t> shown_ = std::vector<std::uint8_t>(kPictureWidth * kPictureHeight);
  std::array<std::uint32_t, kPictureHeight> stamps_{};
};

KeyPress scan(ScanCode code) {
  return KeyPress{0, code};
}

struct WatchedRun {
  const char* name;
  std::vector<KeyPress> typed;  // each on its own, once the program waits
  int passes;                   // peeks before the drawing is ended
  int status;
};

std::vector<KeyPress> operator+(std::vector<KeyPress> a, const std::vector<KeyPress>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(RowStamps, EveryRowWrittenBetweenTwoLooksHasANewStamp) {
  // Rejected answers scroll the window; Ctrl+T shows and hides the key
  // labels; the cursor's moves and edits redraw the line and its mark.
  std::vector<KeyPress> scrolling;
  for (int i = 0; i < 16; ++i) scrolling = scrolling + keys_of("x\r");
  const std::vector<KeyPress> editing = keys_of("12\x14") + std::vector{scan(kScanLeft)} +
                                        keys_of("9\b") + std::vector{scan(kScanHome)} +
                                        keys_of("\x14") + std::vector{KeyPress{'\r', 0}};
  const std::vector<WatchedRun> runs = {
      {"dialogue and drawing", scrolling + editing + keys_of("0\r0\r0\r") + keys_of("z"), 3000, 0},
      {"colourblind", keys_of("7\r15\r0\r0\rz"), 3000, 0},
      {"another seed and colour", keys_of("-3\r3\r0\r1\rz"), 3000, 0},
      {"a third seed", keys_of("99\r9\r0\r0\rz"), 3000, 0},
      {"an error stop's screen", keys_of("1\r40000\r0\r1\r "), 3000, 6},
  };
  for (const WatchedRun& run : runs) {
    SCOPED_TRACE(run.name);
    WatchedDisplay platform;
    platform.time = {12, 0, 0, 50};
    platform.end_drawing_after_peeks = run.passes;
    for (const KeyPress& press : run.typed) platform.arrivals.push_back({press});
    auto services = std::make_unique<Services>(platform);
    EXPECT_EQ(testing::exit_status_of([&] { run_demo(*services); }), run.status);
    EXPECT_EQ(platform.first_miss, "") << "a row written with its stamp left as it was";
    EXPECT_GT(platform.looks, 40);
    EXPECT_GT(platform.rows_moved, 40) << "the run drew between looks";
    EXPECT_GT(platform.rows_stood, platform.looks) << "the stamps name fewer than every row";
  }
}

}  // namespace
}  // namespace quombel
