#include "demo/flow.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/memory/memory_platform.h"
#include "platform/pc_scan_codes.h"
#include "services/numbers/random.h"
#include "services/stop/stop.h"
#include "support/process_end.h"
#include "support/screen_reader.h"
#include "support/services_rig.h"

namespace quombel {
namespace {

using testing::keys_of;

struct FlowFixture : ::testing::Test {
  MemoryPlatform platform;
  std::unique_ptr<Services> services = std::make_unique<Services>(platform);

  void type(std::string_view text) {
    for (const KeyPress& p : keys_of(text)) platform.keys.push_back(p);
  }
  std::optional<int> run() {
    return testing::exit_status_of([&] { run_demo(*services); });
  }
  std::string row(int r) const { return testing::row_text(*services, r); }
};

TEST_F(FlowFixture, DialogueDrawingClosingScreenAndLastKey) {
  platform.time = {12, 0, 0, 50};
  // drug 2.5 never fires; the key typed after the fourth Enter ends the
  // drawing at its first pass, and the last key comes while the closing screen waits.
  type("1\r0\r0\r2.5\rq");
  platform.arrivals.push_back(keys_of("z"));
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(platform.blank_count, 1) << "the start-up text screen is blanked once";
  EXPECT_TRUE(platform.console_taken);
  EXPECT_TRUE(platform.console_restored);
  EXPECT_EQ(platform.restore_text_count, 1);
  EXPECT_TRUE(platform.keys.empty());
  EXPECT_EQ(platform.stdout_text, "");
  // The closing screen is what the picture held at the end.
  EXPECT_EQ(row(1), "I hope you liked this little demostration. Please contact me if");
  EXPECT_EQ(row(2), "you have further interest in A.I. (Artifical Intelligence)");
  EXPECT_EQ(row(3), "");
  EXPECT_EQ(row(4), "Zarnowquill");
  EXPECT_EQ(row(9), "This program is free: you may use it, copy it, change it and share it as");
  EXPECT_EQ(row(10), "you like, under the terms of the MIT licence. It comes with no warranty of");
  EXPECT_EQ(row(11), "any kind.");
  EXPECT_EQ(row(12), "");
  EXPECT_EQ(row(14), "P.S. -Your command processed  1  commands!");
  // Seeded at 12:00:00.50, one pass of eight draws from the state 5829888.
  std::uint32_t s = 5829888;
  for (int i = 0; i < 8; ++i) s = (s * 16598013u + 12820163u) & 0xFFFFFFu;
  EXPECT_EQ(services->numbers.random_state, s);
}

// The run tells of its dialogue once the fourth answer is in and before the
// first pass has drawn a number: each answer as typed, the refused one left
// out, and the time it was seeded with, the given one over the clock's.
TEST(DialogueReport, TheAnswersAsTypedAndTheSeedBeforeTheFirstPass) {
  struct Case {
    std::optional<TimeOfDay> given;
    TimeOfDay clock;
    TimeOfDay seed;
  };
  const std::vector<Case> cases = {
      {std::nullopt, {12, 0, 0, 50}, {12, 0, 0, 50}},
      {TimeOfDay{10, 42, 7, 0}, {23, 59, 59, 99}, {10, 42, 7, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock.hours);
    MemoryPlatform platform;
    Services services(platform);
    services.numbers.given_time = c.given;
    platform.time = c.clock;
    for (const KeyPress& p : keys_of("x\r1\r&H0\r 0\r2.5\rq")) platform.keys.push_back(p);
    platform.arrivals.push_back(keys_of("z"));
    std::vector<DialogueAnswers> told;
    std::uint32_t state_then = 0;
    const auto report = [&](const DialogueAnswers& dialogue) {
      told.push_back(dialogue);
      state_then = services.numbers.random_state;
    };
    EXPECT_EQ(testing::exit_status_of([&] { run_demo(services, report); }), 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].entries, (std::vector<std::string>{"x", "1", "&H0", " 0", "2.5"}));
    const TimeOfDay& seed = told[0].seed;
    EXPECT_EQ((std::array{seed.hours, seed.minutes, seed.seconds, seed.hundredths}),
              (std::array{c.seed.hours, c.seed.minutes, c.seed.seconds, c.seed.hundredths}));
    Services seeded(platform);
    randomize(seeded, timer_seconds(c.seed));
    EXPECT_EQ(state_then, seeded.numbers.random_state) << "nothing drawn yet";
    EXPECT_NE(services.numbers.random_state, state_then) << "the pass drew after";
  }
}

TEST_F(FlowFixture, DialogueRowsBeforeTheDrawing) {
  // The drawing never starts: the input ends in the fourth answer.
  platform.answers_as_keys = false;
  platform.stdin_bytes = "5\r-1\r2.7\r";
  EXPECT_EQ(run(), 62);
  EXPECT_EQ(row(1), "Screen saver with a mind of it's own");
  EXPECT_EQ(row(2), "Enter in a random number-->5");
  EXPECT_EQ(row(3), "(0=Colorful 15=Colorblind)Enter in the colorblind value-->-1");
  EXPECT_EQ(row(4), "(0=Fastest)Enter in the speed value-->2.7");
  EXPECT_EQ(row(5), "(0=Smart 50=Dumb)Enter in the drug your computer is using-->");
  EXPECT_EQ(platform.stderr_text,
            "Input past end of file in module QUOMBEL  at address 0001:001A\n")
      << "block 1, the line of the fourth question";
}

// Each file of the demonstration has its block and each block names one of its
// files, so that a renamed or a new file cannot print block 0 unnoticed.
TEST(ErrorBlocks, NameEveryFileOfTheDemonstration) {
  namespace fs = std::filesystem;
  const fs::path demo = fs::path(__FILE__).parent_path().parent_path().parent_path() / "src/demo";
  ASSERT_TRUE(fs::is_directory(demo)) << demo;
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(demo)) {
    const fs::path name = entry.path().filename();
    if (name.extension() == ".cpp") files.insert("demo/" + name.string());
  }
  EXPECT_EQ(std::set<std::string>(kErrorBlocks.begin(), kErrorBlocks.end()), files);
}

TEST_F(FlowFixture, PipedAnswersEndTheDrawingAndTheEndOfInputEndsTheProgram) {
  platform.answers_as_keys = false;
  platform.stdin_bytes = "1\r0\r0\r2.5\rq";
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(row(14), "P.S. -Your command processed  1  commands!");
  EXPECT_EQ(platform.key_waits, 0);
}

TEST_F(FlowFixture, BreakDuringTheDialogueShowsBreakAfterTheTypedCharacters) {
  type("12\x03");
  platform.arrivals.push_back(keys_of(" "));
  EXPECT_EQ(run(), kBreakStatus);
  EXPECT_EQ(platform.stderr_text, "*Break*\n");
  EXPECT_EQ(row(2), "Enter in a random number-->12*Break*");
  EXPECT_EQ(row(3), "Hit any key to return to system");
}

// The idle delay at a speed of 1000 steps sleeps 10 ms per quiet pass; a key
// typed during the sleep ends the drawing at the next pass.
TEST_F(FlowFixture, IdleDelaySleepsItsStepsAndAKeyEndsIt) {
  type("1\r0\r1000\r2.5\r");
  platform.arrivals.push_back(keys_of("k"));
  platform.arrivals.push_back(keys_of("z"));
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(platform.waited, kIdleStep * 1000);
  EXPECT_EQ(row(14), "P.S. -Your command processed  2  commands!");
}

TEST(IdleSteps, WholePartOfTheLimitAndNoneBelowOne) {
  struct Case {
    Single limit;
    double steps;
  };
  for (const Case c : {Case{0, 0}, Case{-3, 0}, Case{0.99f, 0}, Case{1, 1}, Case{2.7f, 2},
                       Case{5, 5}, Case{16777216, 16777216}, Case{1e38f, double(1e38f)}}) {
    EXPECT_EQ(idle_steps(c.limit), c.steps) << c.limit;
  }
}

struct PassFixture : FlowFixture {
  DemoState state;
  IdlePace pace;
  PassFixture() {
    platform.text_to_screen = false;
    services = testing::graphics_services(platform);
    state.drug = 2.5;  // no rule fires
  }
};

TEST_F(PassFixture, IdleDelayLeavesTheCounterOneAboveTheLastStep) {
  for (const auto& [speed, x] : {std::pair{0.0f, 1.0f}, {2.7f, 3.0f}, {5.0f, 6.0f}}) {
    state.speed = speed;
    EXPECT_FALSE(run_pass(*services, state, pace));
    EXPECT_EQ(state.x, x) << speed;
  }
}

TEST_F(PassFixture, HugeSpeedWaitsForAKeyInsteadOfCounting) {
  state.speed = 1e38f;
  platform.arrivals.push_back(keys_of("k"));
  EXPECT_FALSE(run_pass(*services, state, pace));
  EXPECT_EQ(state.x, 1e38f);
  EXPECT_TRUE(run_pass(*services, state, pace)) << "the key typed during the delay";
  EXPECT_EQ(state.key, "k");
}

// Presses that inkey would skip do not cut the delay short; any other does,
// and stays queued for the next pass.
TEST_F(PassFixture, OnlyAKeyThatEndsTheDrawingCutsTheDelayShort) {
  struct Case {
    KeyPress press;
    std::chrono::nanoseconds slept;
    bool still_queued;
  };
  state.speed = 1000;                                                     // 10 ms
  for (const Case c : {Case{{0, 0}, kIdleStep * 1000, false},             // Ctrl+Break
                       Case{{0, kScanKeypad5}, kIdleStep * 1000, false},  // no key of the reader
                       Case{{'k', 37}, {}, true}, Case{{0, kScanF1}, {}, true}}) {
    platform.keys = {c.press};
    platform.waited = {};
    pace = {};
    idle_delay(*services, state, pace);
    EXPECT_EQ(platform.waited, c.slept) << int(c.press.character) << "," << int(c.press.scan);
    EXPECT_EQ(platform.keys.size(), c.still_queued ? 1u : 0u);
  }
}

// A platform whose sleeps end 1.5 ms late, as a real one's may.
struct LatePlatform : MemoryPlatform {
  void wait_until(MonotonicTime deadline) override {
    MemoryPlatform::wait_until(deadline);
    clock += std::chrono::microseconds(1500);
  }
};

TEST(IdleDelay, KeepsItsPaceWhenSleepsRunLong) {
  LatePlatform platform;
  platform.text_to_screen = false;
  auto services = testing::graphics_services(platform);
  DemoState state;
  state.speed = 100;  // 1 ms a delay
  IdlePace pace;
  const MonotonicTime start = platform.now();
  for (int i = 0; i < 20; ++i) idle_delay(*services, state, pace);
  const auto elapsed = platform.now() - start;
  EXPECT_GE(elapsed, std::chrono::milliseconds(18));
  EXPECT_LE(elapsed, std::chrono::milliseconds(22)) << "20 delays of 1 ms";
}

TEST_F(PassFixture, CommandCountStopsGrowingByOneAtTwoToTheTwentyFour) {
  state.command_count = 16777215;
  run_pass(*services, state, pace);
  EXPECT_EQ(state.command_count, 16777216);
  run_pass(*services, state, pace);
  EXPECT_EQ(state.command_count, 16777216);
}

TEST_F(PassFixture, CtrlBreakDuringTheDrawingIsIgnoredAndCtrlCEndsIt) {
  platform.keys.push_back({0, 0});
  EXPECT_FALSE(run_pass(*services, state, pace));
  platform.keys.push_back({3, 46});
  EXPECT_TRUE(run_pass(*services, state, pace));
  EXPECT_EQ(state.key, "\x03");
}

}  // namespace
}  // namespace quombel
