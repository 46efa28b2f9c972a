/*
 * Checks how a run ends: by an error, a break, a normal end, a signal, a closed window or lack of
 * memory. On the in-memory platform the end of the process is a ProcessEnded exception, which
 * exit_status_of turns into a status, so a test can go on to inspect what was written and in what
 * order. StopFixture::start sets the console facts first, then starts the stop service and
 * registers the callbacks that stand for the graphics screen. Those facts decide where the message
 * goes and whether the stop waits for a key.
 */
#include "services/stop/stop.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory/memory_platform.h"
#include "support/process_end.h"

namespace quombel {
namespace {

// A run with its console facts taken; what the stop shows on the graphics
// screen is collected in `screen`, and the screen restore is counted.
struct StopFixture : ::testing::Test {
  // Declared before services, which is built on it: members are destroyed in reverse order, so the
  // platform outlives the services.
  MemoryPlatform platform;
  std::unique_ptr<Services> services;
  std::string screen;
  int restores = 0;

  // Settings such as someone_answers are made on the platform before this call. With graphics
  // false no console output is registered, and the message goes to standard output instead of
  // `screen`.
  void start(bool answers_as_keys, bool text_to_screen, bool graphics = true) {
    platform.answers_as_keys = answers_as_keys;
    platform.text_to_screen = text_to_screen;
    services = std::make_unique<Services>(platform);
    start_stop_service(*services);
    // The restore is also written to the platform's log, which puts it in one sequence with the
    // console steps and lets a test check their order.
    register_screen_restore(*services, [this] {
      ++restores;
      platform.log.push_back("screen_restore");
    });
    if (graphics) {
      register_console_output(*services, [this](std::uint8_t c) { screen.push_back(char(c)); });
    }
  }
};

TEST(ErrorLine, NamesTheMessageModuleAndLocation) {
  // Both halves of the address are four upper-case hexadecimal digits, padded with zeros, so an
  // offset of 10 appears as 000A.
  EXPECT_EQ(error_line(6, {0xABCD, 0x0123}), "Overflow in module QUOMBEL  at address ABCD:0123");
  EXPECT_EQ(error_line(5, {1, 0x2f}),
            "Illegal function call in module QUOMBEL  at address 0001:002F");
  EXPECT_EQ(error_line(62, {0, 0}),
            "Input past end of file in module QUOMBEL  at address 0000:0000");
  // A number without a message of its own still gives a complete line.
  EXPECT_EQ(error_line(99, {2, 10}), "Unprintable error in module QUOMBEL  at address 0002:000A");
  EXPECT_EQ(error_message(13), "Type mismatch");
}

TEST(ErrorLocation, NumbersTheRegisteredFilesAndTheLine) {
  MemoryPlatform platform;
  Services services(platform);
  const std::source_location site = std::source_location::current();
  // Must stay directly below the line that takes the site: the subtraction of 1 depends on it.
  const std::uint16_t line = __LINE__ - 1;
  EXPECT_EQ(location_of(services.stop, site), (ErrorLocation{0, line})) << "no table: all block 0";
  // Files are matched by the end of their paths, and numbered from 1.
  const std::array<std::string_view, 3> files = {"stop/other.cpp", "stop/stop_test.cpp",
                                                 "p_test.cpp/more.cpp"};
  register_error_blocks(services, files);
  // Block 2 because the second entry is the end of this file's own path. Moving or renaming this
  // file means changing that entry.
  EXPECT_EQ(location_of(services.stop, site), (ErrorLocation{2, line}));
  const std::array<std::string_view, 1> unrelated = {"demo/flow.cpp"};
  register_error_blocks(services, unrelated);
  // The second registration replaces the first. If the tables were added together, the block would
  // still be 2.
  EXPECT_EQ(location_of(services.stop, site).block, 0) << "a file not in the table";
}

TEST_F(StopFixture, ErrorWithOutputRedirectedWritesTheLineAndEndsWithTheErrorNumber) {
  start(true, false, false);
  // Waiting before the stop, so that a discard or a key wait would show as a missing key.
  platform.keys.push_back({'a', 30});
  EXPECT_EQ(testing::exit_status_of([&] {
              error_stop(*services, 6, ErrorLocation{0xABCD, 0x0123});
            }),
            6);
  EXPECT_EQ(platform.stdout_text, "\r\nOverflow in module QUOMBEL  at address ABCD:0123\r\n");
  EXPECT_EQ(platform.key_waits, 0);
  EXPECT_EQ(platform.keys.size(), 1u) << "no key wait, so nothing is discarded";
  EXPECT_EQ(platform.stderr_text, "") << "the file keeps the line already";
  // The screen is restored before the console, and both come before the process ends, since
  // nothing can run after that.
  const std::vector<std::string> ending = {"take_console", "screen_restore", "restore_console",
                                           "end_process 6"};
  EXPECT_EQ(platform.log, ending);
}

TEST_F(StopFixture, ErrorOnTheConsoleWaitsForAKeyTypedAfterThePause) {
  start(true, true);
  platform.keys.push_back({'x', 45});        // typed before the stop: discarded
  platform.arrivals.push_back({{'y', 21}});  // typed during the wait
  EXPECT_EQ(testing::exit_status_of([&] { error_stop(*services, 5, ErrorLocation{1, 0x34}); }), 5);
  // The prompt brings its own leading line end, which after the line end of the message makes a
  // blank line between them.
  EXPECT_EQ(screen,
            "\r\nIllegal function call in module QUOMBEL  at address 0001:0034\r\n"
            "\r\nHit any key to return to system\r\n");
  EXPECT_EQ(platform.stdout_text, "");
  EXPECT_EQ(platform.discards, 1);
  EXPECT_TRUE(platform.keys.empty()) << "the key that ends the wait is taken";
  EXPECT_EQ(platform.waited, std::chrono::milliseconds(200)) << "the pause before the wait";
  EXPECT_EQ(restores, 1);
  EXPECT_TRUE(platform.console_restored);
  // A copy for the terminal, with a plain newline, because what was drawn on the graphics screen
  // is gone after the restore.
  EXPECT_EQ(platform.stderr_text,
            "Illegal function call in module QUOMBEL  at address 0001:0034\n");
  EXPECT_EQ(platform.last_words, "Illegal function call in module QUOMBEL  at address 0001:0034");
}

TEST_F(StopFixture, KeyWaitNeedsBothStandardStreamsOnTheConsole) {
  // Output is on the console but answers do not come as keys. The redirected case above covers the
  // opposite combination.
  start(false, true);
  EXPECT_EQ(testing::exit_status_of([&] { error_stop(*services, 6, ErrorLocation{}); }), 6);
  EXPECT_EQ(platform.key_waits, 0);
  EXPECT_EQ(screen.find("Hit any key"), std::string::npos);
  EXPECT_EQ(screen, "\r\nOverflow in module QUOMBEL  at address 0000:0000\r\n");
}

TEST_F(StopFixture, UnattendedErrorShowsItsLineAndLeavesItOnStandardErrorWithoutAWait) {
  // A screen saver's window: the console is the window, and no one can answer.
  platform.someone_answers = false;
  // The same console facts as in the test that waits, so someone_answers alone makes the
  // difference.
  start(true, true);
  platform.arrivals.push_back({{'y', 21}});  // would end a wait, were there one
  EXPECT_EQ(testing::exit_status_of([&] { error_stop(*services, 6, ErrorLocation{1, 0x20}); }), 6);
  EXPECT_EQ(screen, "\r\nOverflow in module QUOMBEL  at address 0001:0020\r\n");
  EXPECT_EQ(platform.key_waits, 0);
  EXPECT_EQ(platform.waited.count(), 0) << "no pause before a wait either";
  EXPECT_EQ(platform.stderr_text, "Overflow in module QUOMBEL  at address 0001:0020\n");
  EXPECT_EQ(restores, 1);
  EXPECT_TRUE(platform.console_restored);
}

TEST_F(StopFixture, ErrorBeforeTheGraphicsScreenGoesToTheTerminal) {
  start(false, true, false);
  EXPECT_EQ(testing::exit_status_of([&] { error_stop(*services, 5, ErrorLocation{1, 2}); }), 5);
  EXPECT_EQ(platform.stdout_text,
            "\r\nIllegal function call in module QUOMBEL  at address 0001:0002\r\n");
  // With no graphics screen the line went to standard output, and a copy here would show it twice.
  EXPECT_EQ(platform.stderr_text, "") << "the terminal shows the line already";
  EXPECT_EQ(platform.last_words, "");
}

TEST_F(StopFixture, BreakDiscardsTypedKeysWritesBreakAndEndsWith130) {
  start(true, true);
  // Typed before the break, so it must not count as the answer to the prompt. The space that
  // arrives later does.
  platform.keys.push_back({'1', 2});
  platform.arrivals.push_back({{' ', 57}});
  EXPECT_EQ(testing::exit_status_of([&] { break_stop(*services); }), kBreakStatus);
  // Unlike an error line, the break text has no line end before it, and no blank line separates it
  // from the prompt.
  EXPECT_EQ(screen, "*Break*\r\nHit any key to return to system\r\n");
  EXPECT_EQ(platform.stderr_text, "*Break*\n");
  EXPECT_EQ(platform.last_words, "*Break*") << "for a display lost during the wait";
}

// What the start had to say for standard error comes once the console is
// back, every way the run ends, before what a stop showed on the screen.
TEST_F(StopFixture, NotesOfTheStartComeOnceTheConsoleIsBack) {
  const std::string note = "quombel: a note\n";
  // Runs one ending on fresh services and returns what reached standard error. The platform is
  // shared by all three runs, so what one of them leaves there is still set in the next.
  const auto ended = [&](auto end) {
    start(true, true);
    services->stop.notes = note;
    platform.stderr_text.clear();
    // Starts as "none" so that a restore that was not called fails the check for an empty text.
    std::string at_restore = "none";
    register_screen_restore(*services, [&] { at_restore = platform.stderr_text; });
    // Tests that the optional holds a status, not that the status is nonzero: the normal end with
    // 0 passes too.
    EXPECT_TRUE(testing::exit_status_of(end));
    EXPECT_EQ(at_restore, "") << "nothing before the display is given back";
    return platform.stderr_text;
  };
  EXPECT_EQ(ended([&] { end_program(*services); }), note);
  // Ends the key wait of the break. The normal end before it does not wait and needs no key.
  platform.arrivals.push_back({{' ', 57}});
  EXPECT_EQ(ended([&] { break_stop(*services); }), note + "*Break*\n");
  // Set last because it stays set on the platform, and a pending signal would cut the break's key
  // wait short.
  platform.signal_number = 15;
  EXPECT_EQ(ended([&] { check_outside_requests(*services); }), note);
}

TEST_F(StopFixture, NormalEndWritesNothingAndDoesNotWait) {
  start(true, true);
  EXPECT_EQ(testing::exit_status_of([&] { end_program(*services); }), 0);
  EXPECT_EQ(screen, "");
  EXPECT_EQ(platform.stdout_text, "");
  EXPECT_EQ(platform.key_waits, 0);
  EXPECT_EQ(restores, 1);
  EXPECT_TRUE(platform.console_restored);
}

TEST_F(StopFixture, OutsideRequestsEndTheRunWithTheRestores) {
  start(true, true);
  // Made outside exit_status_of, so if this call ended the run, the exception would leave the test
  // body and fail it.
  check_outside_requests(*services);  // nothing has happened: nothing to do
  platform.signal_number = 15;
  // A signal gives 128 plus its number, here 143.
  EXPECT_EQ(testing::exit_status_of([&] { check_outside_requests(*services); }), 128 + 15);
  EXPECT_EQ(restores, 1);
  EXPECT_TRUE(platform.console_restored);
  EXPECT_EQ(screen, "");
}

TEST_F(StopFixture, ClosedWindowIsTheNormalEnd) {
  start(true, true);
  platform.close_request = true;
  // A close request gives status 0, whereas a signal reported through the same check gives a
  // nonzero one.
  EXPECT_EQ(testing::exit_status_of([&] { check_outside_requests(*services); }), 0);
  EXPECT_EQ(platform.key_waits, 0);
  EXPECT_EQ(restores, 1);
}

TEST_F(StopFixture, SignalDuringTheKeyWaitEndsWithTheSignalsStatus) {
  start(true, true);
  platform.signal_number = 1;  // SIGHUP: the terminal went away
  // No key arrives in this test, so the signal is what ends the wait. Its status, 129, takes the
  // place of the error's 6.
  EXPECT_EQ(testing::exit_status_of([&] { error_stop(*services, 6, ErrorLocation{}); }), 128 + 1);
  EXPECT_EQ(restores, 1);
  EXPECT_TRUE(platform.console_restored);
}

TEST_F(StopFixture, ClosedWindowEndsTheKeyWait) {
  start(true, true);
  platform.close_request = true;
  // Closing the window ends the wait too, but the error keeps its own status 6.
  EXPECT_EQ(testing::exit_status_of([&] { error_stop(*services, 6, ErrorLocation{}); }), 6);
  EXPECT_EQ(restores, 1);
}

TEST(OutOfMemory, WritesItsLineAndFails) {
  MemoryPlatform platform;
  // Takes the platform directly, so this stop works without any Services having been built.
  EXPECT_EQ(testing::exit_status_of([&] { out_of_memory_stop(platform); }), 7);
  EXPECT_EQ(platform.stdout_text, "\r\nOut of memory\r\n");
}

}  // namespace
}  // namespace quombel
