/*
 * Checks how the text of a page's address becomes program options, and how a run's answers and
 * time are written back as such text. The reader gives the options in address order, with a
 * complaint that stays empty when all is well. The last test feeds the writer's output to the
 * reader, so escaping must change on both sides together.
 */
#include "platform/web/page_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quombel {
namespace {

TEST(PageAddress, ItemsBecomeTheOptionsTheyName) {
  const PageRequest request = read_page_address("answers=3,1,0,0&time=10:42:07.5&saver");
  EXPECT_EQ(request.line.complaint, "");
  EXPECT_TRUE(request.saver);
  ASSERT_EQ(request.line.options.size(), 2u);
  EXPECT_EQ(request.line.options[0].name, OptionName::answers);
  EXPECT_EQ(request.line.options[0].value, "3,1,0,0");
  EXPECT_EQ(request.line.options[1].name, OptionName::time);
  EXPECT_EQ(request.line.options[1].value, "10:42:07.5");
  const PageRequest none = read_page_address("");
  EXPECT_TRUE(none.line.options.empty());
  EXPECT_FALSE(none.saver);
  EXPECT_EQ(none.line.complaint, "");
}

TEST(PageAddress, EscapesAreUtf8MadeCodePage437AndControlsKeptForTheCheck) {
  // %C3%A9 is UTF-8 for U+00E9, which is 0x82 in code page 437. The empty item between the two &
  // signs is passed over.
  const PageRequest request = read_page_address("answers=%C3%A9%2C1%20,%0A&&time=9%3A05%3A00");
  EXPECT_EQ(request.line.complaint, "");
  ASSERT_EQ(request.line.options.size(), 2u);
  EXPECT_EQ(request.line.options[0].value, "\x82,1 ,\n");
  EXPECT_EQ(request.line.options[1].value, "9:05:00");
}

TEST(PageAddress, WhatItCannotTakeIsItsComplaint) {
  // 'saver' takes no value, while 'answers' and 'time' need one. In x&answers=1 the good item
  // after the bad one does not clear the complaint.
  for (const char* address :
       {"speed=3", "saver=1", "answers", "time", "answers=%4", "answers=%zz", "x&answers=1"}) {
    const PageRequest request = read_page_address(address);
    EXPECT_NE(request.line.complaint, "") << address;
    EXPECT_EQ(request.line.complaint.find('\n'), std::string::npos) << address;
  }
  EXPECT_EQ(read_page_address("answers=%zz").line.complaint,
            "the address item 'answers' has a malformed escape");
}

TEST(PageAddress, TheReplayAddressReadsBackAsTheSameRun) {
  const std::vector<std::string> answers = {"3", " -1.5E+2", "&H1F", "\x82"};
  const std::string fragment = replay_fragment(answers, TimeOfDay{9, 5, 0, 7});
  // The commas between answers stay bare; an & inside an answer is escaped, since bare it would
  // end the item.
  EXPECT_EQ(fragment, "answers=3,%20-1.5E+2,%26H1F,%C3%A9&time=9:05:00.07");
  const PageRequest request = read_page_address(fragment);
  ASSERT_EQ(request.line.options.size(), 2u);
  EXPECT_EQ(request.line.options[0].value, "3, -1.5E+2,&H1F,\x82");
  EXPECT_EQ(request.line.options[1].value, "9:05:00.07");
}

}  // namespace
}  // namespace quombel
