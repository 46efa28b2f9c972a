/*
 * Checks how a time of day given as an option is read, refused and put to use. A table pins the
 * parser's accepted forms, and a refused time is followed through to its exit status and message.
 * Accepted times then go into whole runs on the in-memory platform, whose final pictures are
 * compared. Equal seeds must give equal pictures whichever source the time came from, so the
 * picture stands as evidence of the seed.
 */
#include "demo/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "demo/flow.h"
#include "platform/memory/memory_platform.h"
#include "support/process_end.h"

namespace quombel {
namespace {

TEST(TimeOption, ReadsATimeOfDayAndNothingElse) {
  struct Case {
    std::string text;
    std::optional<TimeOfDay> time;
  };
  // Hours may have one or two digits, but minutes and seconds need exactly two: "9:05:00" is read
  // and "10:5:34" is not. The fraction may be left out, which gives 0 hundredths; a bare point or
  // a third digit is refused.
  const std::vector<Case> cases = {
      {"10:25:34.69", TimeOfDay{10, 25, 34, 69}},
      {"9:05:00", TimeOfDay{9, 5, 0, 0}},
      {"09:05:00", TimeOfDay{9, 5, 0, 0}},
      {"00:00:00.00", TimeOfDay{0, 0, 0, 0}},
      {"23:59:59.99", TimeOfDay{23, 59, 59, 99}},
      {"12:00:00.5", TimeOfDay{12, 0, 0, 50}},  // a fraction of a second, not 5 hundredths
      {"12:00:00.05", TimeOfDay{12, 0, 0, 5}},
      {"24:00:00", std::nullopt},
      {"23:60:00", std::nullopt},
      {"23:00:60", std::nullopt},
      {"10:25:34.691", std::nullopt},
      {"10:25:34.", std::nullopt},
      {"10:25", std::nullopt},
      {"10:25:3", std::nullopt},
      {"10:5:34", std::nullopt},
      {"100:25:34", std::nullopt},
      {":25:34", std::nullopt},
      {"10:25:34 ", std::nullopt},
      {" 10:25:34", std::nullopt},
      {"+1:25:34", std::nullopt},
      {"10:25:3a", std::nullopt},
      {"ten:25:34", std::nullopt},
      {"10-25-34", std::nullopt},
      {"10:25:34,69", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<TimeOfDay> time = parse_time_of_day(c.text);
    // This has to stop the test on a mismatch, because the comparisons below dereference both
    // optionals.
    ASSERT_EQ(time.has_value(), c.time.has_value()) << c.text;
    if (!time) continue;
    EXPECT_EQ(time->hours, c.time->hours) << c.text;
    EXPECT_EQ(time->minutes, c.time->minutes) << c.text;
    EXPECT_EQ(time->seconds, c.time->seconds) << c.text;
    EXPECT_EQ(time->hundredths, c.time->hundredths) << c.text;
  }
}

// Builds the command line by hand, so only the decision on its options is under test, not the
// splitting of arguments.
OptionsOutcome outcome_of(std::vector<GivenOption> options) {
  CommandLine line;
  line.options = std::move(options);
  return decide_options(line);
}

TEST(TimeOption, ABadTimeIsRefusedWithOneLineAndTheHint) {
  const OptionsOutcome outcome = outcome_of({{OptionName::time, "24:00:00"}});
  EXPECT_FALSE(outcome.run);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.err,
            "quombel: --time: '24:00:00' is not a time of day (HH:MM:SS.CC)\n"
            "Try 'quombel --help' for more information.\n");
}

// The picture at the first pass that finds no key, for answers on a pipe: the
// end of the input ends the run there, with the drawing still shown.
std::array<std::uint8_t, kPictureWidth * kPictureHeight> first_quiet_picture(const Options& options,
                                                                             TimeOfDay clock) {
  MemoryPlatform platform;
  platform.time = clock;
  platform.answers_as_keys = false;
  // Four answers and not a byte more: a fifth would be taken as a key by the drawing.
  platform.stdin_bytes = "3\r1\r0\r0\r";
  const auto services = std::make_unique<Services>(platform);
  // Set before the run, which seeds itself once the fourth answer is in. An empty option leaves
  // the seed to the clock.
  services->numbers.given_time = options.time;
  EXPECT_EQ(testing::exit_status_of([&] { run_demo(*services); }), 0);
  return services->screen.picture.pixels;
}

TEST(TimeOption, SeedsTheRunInsteadOfTheClock) {
  const OptionsOutcome given = outcome_of({{OptionName::time, "10:42:07"}});
  ASSERT_TRUE(given.run) << given.err;
  const auto picture = first_quiet_picture(given.options, {12, 0, 0, 0});
  // Without this, the equalities below would also hold between two blank pictures.
  EXPECT_GT(std::count_if(picture.begin(), picture.end(), [](std::uint8_t a) { return a != 0; }),
            100'000)
      << "the drawing holds a burst";
  EXPECT_EQ(first_quiet_picture(given.options, {23, 11, 11, 11}), picture)
      << "the clock plays no part";
  // No time is given here, so the clock seeds the run; its 0 hundredths match those of "10:42:07".
  EXPECT_EQ(first_quiet_picture(Options{}, {10, 42, 7, 0}), picture)
      << "the run the clock would have seeded at that time";
  const OptionsOutcome other = outcome_of({{OptionName::time, "10:42:08"}});
  ASSERT_TRUE(other.run) << other.err;
  EXPECT_NE(first_quiet_picture(other.options, {12, 0, 0, 0}), picture)
      << "another second, another picture";
}

}  // namespace
}  // namespace quombel
