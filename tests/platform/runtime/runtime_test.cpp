// The shared runtime over a fake system: a clock the test steps, keys and a
// close that arrive at set times, and a record of every frame shown, every
// block and every reading of the clock. What holds here holds for every
// backend, whose hooks only make the system's calls.

#include "platform/runtime/runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quombel {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// Times lie an hour past the clock's zero, so a default-constructed MonotonicTime is long past by
// comparison with each of them.
MonotonicTime at(milliseconds offset) {
  return MonotonicTime{} + std::chrono::hours(1) + offset;
}

// A key and the moment it arrives on the system's clock; it stays out of the runtime's queue until
// a gathering at or after that moment.
struct Typed {
  MonotonicTime when;
  KeyPress key;
};

// Nothing here runs in real time: the clock moves only when a test sets it or block() steps it.
// The hooks other than read_clock look at the clock member directly, so clock_readings counts just
// the readings the runtime asks for.
struct FakeSystem : RuntimeHooks {
  MonotonicTime clock = at(milliseconds(0));
  // Gathering and blocking look only at the front, so a key put in behind a later one would be
  // held back by it.
  std::vector<Typed> typed;  // in order of arrival
  std::optional<MonotonicTime> close_at;
  std::uint32_t revision = 1;
  FramePace pace;
  std::vector<MonotonicTime> frames;  // when each frame was shown, on the run's clock
  std::vector<MonotonicTime> frames_on_system_clock;
  std::vector<Block> blocks;
  int clock_readings = 0;
  int gatherings = 0;
  // Tests change this to tell apart a block whose time ran out, one that also looked and found
  // nothing, and one after which input must be looked for.
  Woke deadline_woke = Woke::something_came;  // what a block that only ran out answers
  std::vector<int> stdin_bytes;               // read ahead, then the end
  bool stdin_ended = false;

  MonotonicTime read_clock() override {
    ++clock_readings;
    return clock;
  }
  // Goes by the system's clock, not by the time passed in, which may differ when the run is ahead.
  // With the clock at 10 ms a key typed at 5 ms is moved over, and one typed at 30 ms stays.
  void gather_input(MonotonicTime, std::deque<KeyPress>& keys) override {
    ++gatherings;
    while (!typed.empty() && typed.front().when <= clock) {
      keys.push_back(typed.front().key);
      typed.erase(typed.begin());
    }
  }
  // The fake uses the runtime's own frame_due and note_frame_shown, so the pace under test is the
  // shared one. The pace must be noted after a frame is recorded, as the next frame is timed from
  // it.
  void present_frame(MonotonicTime now, Refresh refresh) override {
    if (!frame_due(pace, revision, false, now, refresh)) return;
    frames.push_back(now);
    frames_on_system_clock.push_back(clock);
    note_frame_shown(pace, revision, now);
  }
  std::optional<MonotonicTime> next_frame() override {
    return next_frame_due(pace, revision, false);
  }
  // Steps the clock to the deadline or to the next arrival, whichever is first.
  Woke block(const Block& what) override {
    blocks.push_back(what);
    std::optional<MonotonicTime> next = what.deadline;
    // A yield is not cut short by input: its next stop is its own deadline, whatever has been
    // typed.
    if (what.kind != BlockKind::frame_yield) {
      // An arrival already past counts as happening now. A key left in typed therefore ends each
      // further block without moving the clock, until a gathering takes it.
      if (!typed.empty()) next = earlier(next, std::max(typed.front().when, clock));
      if (close_at) next = earlier(next, std::max(*close_at, clock));
    }
    // With no deadline, key or close the wait would never return. The failure is recorded and a
    // close is set at the present time, so that outside_request() lets the wait end and the other
    // tests still run.
    if (!next) {
      ADD_FAILURE() << "a block with nothing to end it";
      close_at = clock;
      return Woke::something_came;
    }
    // A tie goes to the deadline: with a deadline at 100 ms, a key at 99 ms is an arrival, but one
    // at 100 ms is answered with deadline_woke.
    const bool arrival = !what.deadline || *next < *what.deadline;
    // A deadline already past must not turn the clock back.
    clock = std::max(clock, *next);
    return arrival ? Woke::something_came : deadline_woke;
  }
  bool outside_request() override { return close_at && clock >= *close_at; }
  // Bytes are handed out before the end is reported. -1 means none yet, so a reader has to wait;
  // -2 means that no more will come.
  int stdin_byte_ahead() override {
    if (stdin_bytes.empty()) return stdin_ended ? -2 : -1;
    const int byte = stdin_bytes.front();
    stdin_bytes.erase(stdin_bytes.begin());
    return byte;
  }
};

// The runtime holds pointers into system, which is declared first and so outlives it. Raising
// system.revision is how a test says that the picture changed, as the runtime and the fake's frame
// pace both read that one counter.
struct RuntimeTest : ::testing::Test {
  FakeSystem system;
  Runtime runtime;
  RuntimeTest() {
    runtime.hooks = &system;
    runtime.revision = &system.revision;
  }
  // Calls must come in order of time, since typed is not sorted.
  void type_at(milliseconds when, char c) {
    system.typed.push_back({at(when), KeyPress{static_cast<std::uint8_t>(c), 0}});
  }
};

TEST_F(RuntimeTest, WaitsEndOnAKeyOnTheDeadlineOrOnAnOutsideRequestAndTakeNothing) {
  enum class Wait { key, until, pause };
  struct Case {
    const char* name;
    Wait wait;
    std::optional<int> key_at;    // milliseconds
    std::optional<int> close_at;  // milliseconds
    int ends_at;
  };
  const Case cases[] = {
      {"wait_until, a key", Wait::until, 30, std::nullopt, 30},
      {"wait_until, nothing", Wait::until, std::nullopt, std::nullopt, 100},
      {"wait_until, a close", Wait::until, std::nullopt, 40, 40},
      {"wait_until, a key after the deadline", Wait::until, 150, std::nullopt, 100},
      {"pause_until ignores a key", Wait::pause, 30, std::nullopt, 100},
      {"pause_until, a close", Wait::pause, 30, 40, 40},
      {"wait_key, a key", Wait::key, 500, std::nullopt, 500},
      {"wait_key, a close", Wait::key, std::nullopt, 40, 40},
      {"wait_key, a key already typed", Wait::key, 0, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    // Each row gets its own system and runtime, so no clock, queued key or close carries over. The
    // fixture's pair stays unused here.
    FakeSystem fresh;
    Runtime run;
    run.hooks = &fresh;
    if (c.key_at) fresh.typed.push_back({at(milliseconds(*c.key_at)), KeyPress{'k', 0}});
    if (c.close_at) fresh.close_at = at(milliseconds(*c.close_at));
    const MonotonicTime deadline = at(milliseconds(100));
    if (c.wait == Wait::key) wait_key(run);
    if (c.wait == Wait::until) wait_until(run, deadline);
    // The fake ends a pause's block at a key too, so in the row with a key at 30 ms the pause must
    // block again to reach 100 ms.
    if (c.wait == Wait::pause) pause_until(run, deadline);
    EXPECT_EQ(fresh.clock, at(milliseconds(c.ends_at))) << c.name;
    // A key counts if it came by the end of the wait. The one at 30 ms is found even after a pause
    // that ignored it; the one at 150 ms is still to come when the wait ends at 100 ms.
    const bool key_in = c.key_at && *c.key_at <= c.ends_at;
    EXPECT_EQ(peek_key(run), key_in ? std::optional(KeyPress{'k', 0}) : std::nullopt)
        << c.name << ": a wait takes no key";
    for (const Block& b : fresh.blocks) {
      EXPECT_EQ(b.kind, c.wait == Wait::pause ? BlockKind::pause : BlockKind::key) << c.name;
      EXPECT_EQ(b.for_user, c.wait == Wait::key)
          << c.name << ": only a wait with no end is the user's";
    }
  }
}

TEST_F(RuntimeTest, TheQueuePeeksPopsAndDiscardsWhatWasTypedAlready) {
  type_at(milliseconds(0), 'a');
  type_at(milliseconds(0), 'b');
  EXPECT_EQ(peek_key(runtime), (KeyPress{'a', 0}));
  EXPECT_EQ(peek_key(runtime), (KeyPress{'a', 0})) << "peeking leaves it queued";
  pop_key(runtime);
  EXPECT_EQ(peek_key(runtime), (KeyPress{'b', 0}));
  pop_key(runtime);
  pop_key(runtime);  // an empty queue stays empty
  EXPECT_EQ(peek_key(runtime), std::nullopt);

  system.clock = at(milliseconds(10));
  type_at(milliseconds(5), 'c');  // typed, not yet gathered
  // The key typed at 5 ms is still with the system at 10 ms, so discarding has to gather before it
  // clears. Clearing the queue alone would let this key turn up at the next peek.
  discard_keys(runtime);
  EXPECT_EQ(peek_key(runtime), std::nullopt);
  EXPECT_TRUE(system.typed.empty());
}

TEST_F(RuntimeTest, AScreenSaverTakesNoKeysAndItsWaitsRunToTheirEnd) {
  runtime.ways.saver = true;
  type_at(milliseconds(0), 'a');
  type_at(milliseconds(30), 'b');
  EXPECT_EQ(peek_key(runtime), std::nullopt);
  // The key at 30 ms ends a block early, and the wait must still go on to 100 ms. It also has to
  // be taken from the system, or each later block would end on it with the clock standing still.
  wait_until(runtime, at(milliseconds(100)));
  EXPECT_EQ(system.clock, at(milliseconds(100)));
  EXPECT_EQ(peek_key(runtime), std::nullopt);
}

// The main loop, drawing on every pass, a pass each 100 microseconds.
void draw_for(RuntimeTest& test, milliseconds length) {
  const MonotonicTime end = test.system.clock + length;
  while (test.system.clock < end) {
    // A raised revision makes the next peek read the clock, so the 100 microsecond steps are seen
    // at each pass. Peeking moves no time in the fake, hence the step by hand.
    ++test.system.revision;
    peek_key(test.runtime);
    test.system.clock += microseconds(100);
  }
}

TEST_F(RuntimeTest, FramesComeAtMostOnceAFramePeriodWhileThePictureMoves) {
  draw_for(*this, milliseconds(200));
  ASSERT_GE(system.frames.size(), 11u);
  EXPECT_LE(system.frames.size(), 12u);
  for (std::size_t i = 1; i < system.frames.size(); ++i) {
    const auto gap = system.frames[i] - system.frames[i - 1];
    EXPECT_GE(gap, kFramePeriod);
    EXPECT_LT(gap, kFramePeriod + milliseconds(2)) << "a frame waits no longer than it must";
  }
  EXPECT_TRUE(system.blocks.empty()) << "the loop's calls never block";

  // Before a wait for a key the changed picture is shown at once.
  ++system.revision;
  type_at(milliseconds(1000), 'k');
  const MonotonicTime asked = system.clock;
  wait_key(runtime);
  // The last frame may be less than a period old, yet the change is shown at the moment of asking.
  // A wait for a key can last for long, so the picture must not stay behind during it.
  EXPECT_EQ(system.frames.back(), asked);
  EXPECT_EQ(system.pace.shown_revision, system.revision);
}

TEST_F(RuntimeTest, ATimedWaitKeepsTheFramePaceAndWakesForTheNextFrame) {
  // Puts a frame at 0 ms, from which the pace counts. The change at 5 ms then falls inside that
  // frame's period and has to wait for its end.
  system.present_frame(system.clock, Refresh::at_once);
  ++system.revision;
  system.clock += milliseconds(5);
  wait_until(runtime, at(milliseconds(100)));
  ASSERT_EQ(system.frames.size(), 2u);
  EXPECT_EQ(system.frames[1], at(milliseconds(0)) + kFramePeriod)
      << "the change is shown when its frame is due, not at once";
  ASSERT_GE(system.blocks.size(), 2u);
  EXPECT_EQ(system.blocks[0].deadline, at(milliseconds(0)) + kFramePeriod);
  // The one wait is cut in two blocks: the first ends when the frame is due, the second at the
  // wait's own deadline. goes_on is set only on the block that continues the wait.
  EXPECT_FALSE(system.blocks[0].goes_on);
  EXPECT_EQ(system.blocks[1].deadline, at(milliseconds(100)));
  EXPECT_TRUE(system.blocks[1].goes_on);
}

TEST_F(RuntimeTest, TheLoopSkipsTheClockWhileThePictureStandsStill) {
  peek_key(runtime);
  const int readings = system.clock_readings;
  // Starts at 1 because the peek above, which read the clock, is the first of the count. Were the
  // constant 4, peeks 2 to 4 would read nothing and peek 5 would read again.
  for (int i = 1; i < kPeeksPerClockReading; ++i) peek_key(runtime);
  EXPECT_EQ(system.clock_readings, readings) << "unchanged passes go by on the last reading";
  peek_key(runtime);
  EXPECT_EQ(system.clock_readings, readings + 1) << "the clock is read every so often";
  ++system.revision;
  peek_key(runtime);
  EXPECT_EQ(system.clock_readings, readings + 2) << "a pass that drew reads it at once";
  // With no revision to watch, the runtime cannot tell an idle pass from one that drew, so the two
  // peeks add two readings.
  runtime.revision = nullptr;
  peek_key(runtime);
  peek_key(runtime);
  EXPECT_EQ(system.clock_readings, readings + 4) << "without a display, every call reads it";
}

TEST_F(RuntimeTest, TheLoopGathersAtMostOnceAGatherPeriod) {
  for (int i = 0; i < 10; ++i) {
    // Without a change the peeks would go by on an old clock reading, and the steps of 0.3 ms
    // would pass unseen.
    ++system.revision;
    peek_key(runtime);
    system.clock += microseconds(300);
  }
  EXPECT_EQ(system.gatherings, 3);  // at 0, 1.2 and 2.4 milliseconds
}

TEST_F(RuntimeTest, WhereALookCostsAWaitStartsWithoutOneWhenTheLastIsFresh) {
  runtime.ways.fresh_for = kGatherPeriod;
  runtime.ways.saver = false;
  // Now a block that reaches its deadline says nothing about input. The look at 0 ms is 0.5 ms old
  // when the pause starts, so it is fresh enough to skip another.
  system.deadline_woke = Woke::time_ran_out;
  peek_key(runtime);
  EXPECT_EQ(system.gatherings, 1);
  system.clock += microseconds(500);
  pause_until(runtime, system.clock + milliseconds(5));
  EXPECT_EQ(system.gatherings, 1) << "neither at the start nor after a block that only ran out";

  // The pause starts at 5.5 ms with the last look at 0 ms, so it looks once. Its block ends at
  // 10.5 ms and renews the look, which is why the pause starting at 11 ms needs none.
  system.deadline_woke = Woke::found_nothing;  // as good as a look
  pause_until(runtime, system.clock + milliseconds(5));
  EXPECT_EQ(system.gatherings, 2) << "the last look is old: the wait starts with one";
  system.clock += microseconds(500);
  pause_until(runtime, system.clock + milliseconds(5));
  EXPECT_EQ(system.gatherings, 2) << "the block that found nothing counts as the last look";

  type_at(milliseconds(30), 'k');
  wait_until(runtime, at(milliseconds(100)));
  EXPECT_EQ(system.gatherings, 3) << "a block that something ended is followed by a look";
  EXPECT_EQ(peek_key(runtime), (KeyPress{'k', 0}));

  Runtime every_time;  // the others look at every wait's start
  every_time.hooks = &system;
  // Gathers at this very clock reading, so the look counted below comes from the pause alone. Even
  // a pause whose deadline is already reached makes one.
  discard_keys(every_time);
  const int before = system.gatherings;
  pause_until(every_time, system.clock);
  EXPECT_EQ(system.gatherings, before + 1);
}

TEST_F(RuntimeTest, ThePageYieldsOnceAFrameAndShowsThePictureOnlyThen) {
  runtime.ways.yields_in_loop = true;
  draw_for(*this, milliseconds(100));
  ASSERT_FALSE(system.blocks.empty());
  for (const Block& b : system.blocks) {
    EXPECT_EQ(b.kind, BlockKind::frame_yield);
    // The fake steps the clock only to a block's deadline, so a yield leaves it where it was and
    // draw_for alone moves time.
    EXPECT_EQ(b.deadline, b.time) << "a yield does not sleep";
  }
  EXPECT_EQ(system.blocks.size(), system.frames.size()) << "a frame with each yield, no other";
  for (std::size_t i = 1; i < system.blocks.size(); ++i) {
    EXPECT_GE(system.blocks[i].time - system.blocks[i - 1].time, kFramePeriod);
    EXPECT_EQ(system.frames[i], system.blocks[i].time);
  }
}

// The drawing at the page's ways: a pass, drawing on every seventh, then
// its idle delay of 10 ms, for a second of the run's clock. Each wait is
// checked to end at its deadline, the run never further ahead than it may.
void draw_with_delays(RuntimeTest& test, int passes) {
  for (int pass = 0; pass < passes; ++pass) {
    // Over 100 passes this draws at passes 0, 7, up to 98: 15 changes, 70 ms apart, so each gets a
    // frame of its own.
    if (pass % 7 == 0) ++test.system.revision;
    if (peek_key(test.runtime)) return;
    // The deadline is taken on the run's clock, which is the system's clock plus ahead. Taken from
    // the system's clock alone, it could already be past for a run that is ahead.
    const MonotonicTime deadline = run_clock(test.runtime) + milliseconds(10);
    wait_until(test.runtime, deadline);
    // A key ends the wait before its deadline, so the checks below would not hold. The queue is
    // read directly, as a peek would be one more pass of the loop.
    if (!test.runtime.keys.empty()) return;
    EXPECT_EQ(run_clock(test.runtime), deadline) << "pass " << pass;
    EXPECT_LE(test.runtime.ahead, test.runtime.ways.runs_ahead) << "pass " << pass;
  }
}

TEST_F(RuntimeTest, AheadOfThePageTimedWaitsGoByAndFramesWaitForItsClock) {
  runtime.ways.yields_in_loop = true;
  runtime.ways.runs_ahead = 3 * kFramePeriod;
  draw_with_delays(*this, 100);
  // 100 waits of 10 ms make 1000 ms of the run's time, split between what the system's clock has
  // passed and what the run is still ahead.
  EXPECT_EQ(system.clock + runtime.ahead, at(milliseconds(1000)));
  EXPECT_EQ(system.frames.size(), 15u) << "a frame for each pass that drew";
  // One list holds the time passed to present_frame, the other the system's clock at that moment.
  // They agree only if the run was not ahead when the frame was shown.
  EXPECT_EQ(system.frames, system.frames_on_system_clock)
      << "every frame shown once the page's clock had caught up, at its time";
  for (std::size_t i = 1; i < system.frames.size(); ++i) {
    EXPECT_GE(system.frames[i] - system.frames[i - 1], kFramePeriod);
  }
  // A block at each frame due and once the run is as far ahead as it may
  // be; the loop's own yield only as it starts.
  const auto waits = std::count_if(system.blocks.begin(), system.blocks.end(),
                                   [](const Block& b) { return b.kind == BlockKind::key; });
  EXPECT_EQ(system.blocks.size() - static_cast<std::size_t>(waits), 1u);
  EXPECT_LE(waits, 40) << "of 100 waits";

  // A key typed while the run is ahead ends the wait the page next runs in.
  const std::size_t blocks = system.blocks.size();
  type_at(milliseconds(1105), 'k');
  draw_with_delays(*this, 100);
  // The key arrives by the system's clock, so the clock stops exactly there, though the run itself
  // may already be further on.
  EXPECT_EQ(system.clock, at(milliseconds(1105)));
  EXPECT_EQ(peek_key(runtime), (KeyPress{'k', 0}));
  EXPECT_GT(system.blocks.size(), blocks);
  EXPECT_LE(run_clock(runtime) - system.clock, runtime.ways.runs_ahead);
}

TEST_F(RuntimeTest, TheDesktopsWaitsNeverGoByAndThePagesOnlyTimedOnes) {
  struct Case {
    const char* name;
    std::chrono::nanoseconds runs_ahead;
    bool for_user;
    bool goes_by;
  };
  const Case cases[] = {
      {"a backend that never runs ahead", std::chrono::nanoseconds{0}, false, false},
      {"the page, a timed wait", 3 * kFramePeriod, false, true},
      {"the page, a wait for the user", 3 * kFramePeriod, true, false},
  };
  for (const Case& c : cases) {
    FakeSystem fresh;
    Runtime run;
    run.hooks = &fresh;
    run.ways.runs_ahead = c.runs_ahead;
    // Lies far beyond the pause's 10 ms, so only the wait for a key can end on it.
    fresh.typed.push_back({at(milliseconds(200)), KeyPress{'k', 0}});
    if (c.for_user) {
      wait_key(run);
    } else {
      pause_until(run, at(milliseconds(10)));
    }
    EXPECT_EQ(fresh.blocks.empty(), c.goes_by) << c.name;
    // The run's clock moves by the full wait whether it blocked or went by: after 10 ms that
    // passed by, the system's clock is still at 0 and ahead holds the 10 ms.
    EXPECT_EQ(run_clock(run), at(milliseconds(c.for_user ? 200 : 10))) << c.name;
  }
}

TEST_F(RuntimeTest, StandardInputIsHandedOutByteByByteAndEndsWithARequest) {
  system.stdin_bytes = {'a', 'b'};
  EXPECT_EQ(read_stdin_byte(runtime), 'a');
  EXPECT_TRUE(system.blocks.empty()) << "a byte at hand needs no wait";
  EXPECT_EQ(read_stdin_byte(runtime), 'b');

  // Waiting for more: the picture is shown at once, and a block watches the input.
  system.clock = at(milliseconds(5));
  ++system.revision;
  // No byte is left and the input has not ended, so only this close can end the read.
  system.close_at = at(milliseconds(50));
  EXPECT_EQ(read_stdin_byte(runtime), -1);
  EXPECT_EQ(system.clock, at(milliseconds(50)));
  ASSERT_FALSE(system.blocks.empty());
  EXPECT_EQ(system.blocks[0].kind, BlockKind::standard_input);
  EXPECT_EQ(system.frames.back(), at(milliseconds(5)));

  system.stdin_bytes = {'c'};
  // The clock still stands at the time of the close, so the request holds and must be checked
  // before the byte at hand.
  EXPECT_EQ(read_stdin_byte(runtime), -1) << "bytes read ahead count for nothing once closed";

  FakeSystem ended;
  ended.stdin_ended = true;
  Runtime reader;
  reader.hooks = &ended;
  // The hook's -2 reaches the caller as -1, the same answer as for a close, but without a block,
  // since waiting could bring nothing more.
  EXPECT_EQ(read_stdin_byte(reader), -1);
  EXPECT_TRUE(ended.blocks.empty());
}

}  // namespace
}  // namespace quombel
