/*
 * Pins both directions between a page address and a run: decide_page_start reads an address into
 * run options, and replay_address writes dialogue answers back as an address. Each test walks a
 * table of cases, and the address or first entry names a failing row in the trace. The directions
 * are checked separately; no case feeds a written address back in.
 */
#include "app/web/start/page_start.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quombel {
namespace {

// Nothing is padded, so 9:05:00 reads 9:5:0.0, and 5 hundredths would read .5 where 50 read .50.
std::string time_text(const std::optional<TimeOfDay>& time) {
  if (!time) return "none";
  return std::to_string(time->hours) + ":" + std::to_string(time->minutes) + ":" +
         std::to_string(time->seconds) + "." + std::to_string(time->hundredths);
}

TEST(PageStart, TheAddressDecidesTheRunTheSaverModeAndTheSeed) {
  struct Case {
    std::string address;
    bool saver;
    WindowKind kind;
    std::vector<std::string> answers;  // given by the address
    std::vector<std::string> typed;    // what the dialogue is typed, the saver's defaults added
    std::string seed;
  };
  // Given answers replace the saver's defaults from the front: x,7 takes the places of 0.02 and 0,
  // and 2000 and 0 are still typed. Without the saver nothing is filled in.
  const std::vector<Case> cases = {
      {"", false, WindowKind::own, {}, {}, "none"},
      {"answers=3,1,1000,0&time=10:42:07.5",
       false,
       WindowKind::own,
       {"3", "1", "1000", "0"},
       {"3", "1", "1000", "0"},
       "10:42:7.50"},
      {"saver", true, WindowKind::saver, {}, {"0.02", "0", "2000", "0"}, "none"},
      {"saver&answers=x,7&time=9:05:00",
       true,
       WindowKind::saver,
       {"x", "7"},
       {"x", "7", "0", "2000", "0"},
       "9:5:0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const PageStart start = decide_page_start(c.address);
    // A refused address leaves the whole test here, so later rows are not tried.
    ASSERT_TRUE(start.options.run) << start.options.err;
    EXPECT_EQ(start.saver, c.saver);
    EXPECT_EQ(start.options.options.placement.kind, c.kind);
    EXPECT_EQ(start.options.options.answers, c.answers);
    EXPECT_EQ(entries_to_type(start.options.options), c.typed);
    EXPECT_EQ(time_text(start.options.options.time), c.seed);
    EXPECT_EQ(start.options.out, "");
    EXPECT_EQ(start.options.err, "");
  }
}

TEST(PageStart, AnAddressThatCannotBeTakenEndsTheRunAsABadCommandLine) {
  struct Case {
    std::string address;
    std::string first_line;
  };
  const std::vector<Case> cases = {
      {"answers=%zz", "quombel: the address item 'answers=%zz' has a malformed escape"},
      {"answers=1%0D2",
       "quombel: --answers: an answer holds a control character that is a key of the line "
       "editor"},
      {"time=24:00:00", "quombel: --time: '24:00:00' is not a time of day (HH:MM:SS.CC)"},
      {"saver&time=1", "quombel: --time: '1' is not a time of day (HH:MM:SS.CC)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const PageStart start = decide_page_start(c.address);
    EXPECT_FALSE(start.options.run);
    EXPECT_EQ(start.options.status, 2);
    // Without a line break find gives npos and the whole text is compared; lines after the first
    // go unchecked.
    EXPECT_EQ(start.options.err.substr(0, start.options.err.find('\n')), c.first_line);
  }
}

TEST(PageStart, AReplayLinkNamesEveryEntryOrIsNotOffered) {
  struct Case {
    std::vector<std::string> entries;
    std::optional<std::string> address;
  };
  // A raw comma would split an entry in two and a raw & would end the answers item, hence %2C and
  // %26. Byte 0x82 leaves as the UTF-8 pair C3 A9.
  const std::vector<Case> cases = {
      {{"x", "3", "1", "1000", "0"}, "answers=x,3,1,1000,0&time=9:05:00.25"},
      {{"1E+99", " 5", "&H1F", "\x82", "-0"},
       "answers=1E+99,%205,%26H1F,%C3%A9,-0&time=9:05:00.25"},
      // A comma and a control character the editor types, escaped.
      {{"5,6", "3", "1", "1000", "0"}, "answers=5%2C6,3,1,1000,0&time=9:05:00.25"},
      {{"\x16", "3", "1", "1000", "0"}, "answers=%16,3,1,1000,0&time=9:05:00.25"},
      // No typing leaves Esc in an entry: a link to it would replay another run.
      {{"\x1B", "3", "1", "1000", "0"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries[0]);
    EXPECT_EQ(replay_address(DialogueAnswers{c.entries, TimeOfDay{9, 5, 0, 25}}), c.address);
  }
}

}  // namespace
}  // namespace quombel
