#include "demo/guard/guarded_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "platform/memory/memory_platform.h"
#include "services/stop/stop.h"
#include "support/process_end.h"

namespace quombel {
namespace {

// What a platform made for the run saw, kept past the platform, which the
// run owns and lets go of as the process ends.
struct Seen {
  std::string stdout_text;
  bool console_taken = false;
  bool console_restored = false;
  int key_waits = 0;
};

class SeenPlatform : public MemoryPlatform {
 public:
  explicit SeenPlatform(Seen& seen) : seen_(seen) {}
  ~SeenPlatform() override { seen_ = {stdout_text, console_taken, console_restored, key_waits}; }

 private:
  Seen& seen_;
};

// A platform whose font cannot be had for want of memory, once the run is under way.
class ShortOfMemory : public SeenPlatform {
 public:
  using SeenPlatform::SeenPlatform;
  bool load_font(Font&, std::string&) override { throw std::bad_alloc(); }
};

OptionsOutcome a_run(std::vector<std::string> answers = {}) {
  OptionsOutcome options;
  options.run = true;
  options.options.answers = std::move(answers);
  return options;
}

struct GuardedRunTest : ::testing::Test {
  std::string written;  // by the entry's own writer, with no platform
  WriteLine write_line = [this](std::string_view line) { written += line; };
  Seen seen;
};

TEST_F(GuardedRunTest, RunsTheOptionsOnThePlatformMade) {
  const auto made = [this] {
    auto platform = std::make_unique<SeenPlatform>(seen);
    platform->keys.push_back({'q', 0});        // behind the typed answers: ends the drawing
    platform->arrivals.push_back({{'z', 0}});  // the last key
    return MadePlatform{std::move(platform)};
  };
  EXPECT_EQ(testing::exit_status_of([&] {
              run_guarded(made, write_line, a_run({"1", "0", "0", "2.5"}));
            }),
            0);
  EXPECT_TRUE(seen.console_restored);
  EXPECT_EQ(seen.key_waits, 1) << "the answers were typed, only the last key waited for";
  EXPECT_EQ(written, "");
}

TEST_F(GuardedRunTest, APlatformRefusedEndsWithItsStatusAndNothingMore) {
  const int status = run_guarded([] { return MadePlatform{nullptr, 2}; }, write_line, a_run());
  EXPECT_EQ(status, 2);
  EXPECT_EQ(written, "");
}

TEST_F(GuardedRunTest, MemoryRunOutBeforeThePlatformIsOnlyTheLine) {
  const MakePlatform no_memory = []() -> MadePlatform { throw std::bad_alloc(); };
  EXPECT_EQ(run_guarded(no_memory, write_line, a_run()), kOutOfMemoryStatus);
  EXPECT_EQ(written, kOutOfMemoryLine);
}

TEST_F(GuardedRunTest, MemoryRunOutInTheRunIsTheStopThatGivesTheConsoleBack) {
  const auto made = [this] { return MadePlatform{std::make_unique<ShortOfMemory>(seen)}; };
  EXPECT_EQ(testing::exit_status_of([&] { run_guarded(made, write_line, a_run()); }),
            kOutOfMemoryStatus);
  EXPECT_TRUE(seen.console_taken);
  EXPECT_TRUE(seen.console_restored);
  EXPECT_EQ(seen.stdout_text, kOutOfMemoryLine) << "written by the platform";
  EXPECT_EQ(written, "");
}

}  // namespace
}  // namespace quombel
