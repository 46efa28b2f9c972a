/*
 * Checks that a page address is read into command-line options and that replay_fragment writes one
 * which reads back the same. Items are split at '&' and entries at plain commas, escapes are
 * decoded, and text becomes code page 437. Whatever cannot be read ends up in line.complaint.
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
  // saver sets a flag and adds no option, so three items make two options.
  ASSERT_EQ(request.line.options.size(), 2u);
  EXPECT_EQ(request.line.options[0].name, OptionName::answers);
  EXPECT_EQ(request.line.options[0].entries, (std::vector<std::string>{"3", "1", "0", "0"}));
  EXPECT_EQ(request.line.options[1].name, OptionName::time);
  EXPECT_EQ(request.line.options[1].value, "10:42:07.5");
  const PageRequest none = read_page_address("");
  EXPECT_TRUE(none.line.options.empty());
  EXPECT_FALSE(none.saver);
  EXPECT_EQ(none.line.complaint, "");
}

TEST(PageAddress, EscapesAreUtf8MadeCodePage437AndAnEscapedCommaStaysInItsEntry) {
  const PageRequest request = read_page_address("answers=%C3%A9%2C1%20,%0A&&time=9%3A05%3A00");
  EXPECT_EQ(request.line.complaint, "");
  ASSERT_EQ(request.line.options.size(), 2u);
  // %C3%A9 is the UTF-8 for e acute, byte 0x82 in code page 437. The comma from %2C is text and
  // the plain one after %20 splits, giving two entries; the empty item between the two '&' is
  // skipped.
  EXPECT_EQ(request.line.options[0].entries, (std::vector<std::string>{"\x82,1 ", "\n"}));
  EXPECT_EQ(request.line.options[1].value, "9:05:00");
  // Nothing after the '=' is no entry at all, while a lone comma separates two empty ones.
  EXPECT_EQ(read_page_address("answers=").line.options[0].entries, std::vector<std::string>{});
  EXPECT_EQ(read_page_address("answers=,").line.options[0].entries,
            (std::vector<std::string>{"", ""}));
}

TEST(PageAddress, WhatItCannotTakeIsItsComplaintWithTheItemDecodedAndCut) {
  for (const char* address :
       {"speed=3", "saver=1", "answers", "time", "answers=%4", "answers=%zz", "x&answers=1"}) {
    const PageRequest request = read_page_address(address);
    EXPECT_NE(request.line.complaint, "") << address;
    EXPECT_EQ(request.line.complaint.find('\n'), std::string::npos) << address;
  }
  // 71 characters, of which the complaint shows the first 60 and then dots.
  const std::string long_item = "x" + std::string(70, 'y');
  const struct {
    std::string address;
    std::string complaint;
  } cases[] = {
      {"answers=%zz", "the address item 'answers=%zz' has a malformed escape"},
      {"%3Cimg%20src=x%20onerror=alert(1)%3E",
       "the address item '<img src=x onerror=alert(1)>' is not answers=LIST, time=HH:MM:SS.CC "
       "or saver"},
      {"s%0Aaver", "the address item 's\\naver' is not answers=LIST, time=HH:MM:SS.CC or saver"},
      {long_item, "the address item '" + long_item.substr(0, 60) +
                      "'... is not answers=LIST, time=HH:MM:SS.CC or saver"},
      {"answers=%E2%82%AC,%D9%A3,%EF%BC%93,%F0%9F%98%80",
       "the address item 'answers=\u20AC,\u0663,\uFF13,\U0001F600' holds '\u20AC', which is "
       "not in code page 437"},
      {"answers=1,%FF",
       "the address item 'answers=1,\\xFF' holds '\\xFF', which is not in code "
       "page 437"},
  };
  for (const auto& c : cases) {
    // Only the first character that does not fit is named: of the four in the fifth row, the euro
    // sign. Control characters and bytes that are not UTF-8 are shown escaped.
    EXPECT_EQ(read_page_address(c.address).line.complaint, c.complaint) << c.address;
  }
}

TEST(PageAddress, TheReplayAddressReadsBackAsTheSameRun) {
  const std::vector<std::string> answers = {"3", " -1.5E+2", "&H1F", "\x82", "1,5", "\x16%"};
  const std::string fragment = replay_fragment(answers, TimeOfDay{9, 5, 0, 7});
  // Commas, ampersands and percent signs inside an answer must be escaped, or reading would split
  // or decode them. Hundredths take two digits, so 7 is written .07.
  EXPECT_EQ(fragment, "answers=3,%20-1.5E+2,%26H1F,%C3%A9,1%2C5,%16%25&time=9:05:00.07");
  const PageRequest request = read_page_address(fragment);
  ASSERT_EQ(request.line.options.size(), 2u);
  EXPECT_EQ(request.line.options[0].entries, answers);
  EXPECT_EQ(request.line.options[1].value, "9:05:00.07");
}

}  // namespace
}  // namespace quombel
