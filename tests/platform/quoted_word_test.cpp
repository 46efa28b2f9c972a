/*
 * Holds quoted_word to exact output: a table covers which bytes stay as they are and which are
 * escaped, and a second test covers where a long word is cut.
 */
#include "platform/quoted_word.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quombel {
namespace {

TEST(QuotedWord, ShowsTextAsItIsAndEveryOtherByteEscaped) {
  struct Case {
    std::string word;
    char quote;
    std::string shown;
  };
  // In these literals "\\x1B" is four characters of output, while "\xc3" is one raw byte. The pair
  // C2 85 must come out as two escapes but C2 A0 unchanged, which pins the end of the C1 range.
  const std::vector<Case> cases = {
      {"", '\'', "''"},
      {"0x1c00005", '\'', "'0x1c00005'"},
      {"it's", '\'', "'it\\'s'"},
      {"it's", '"', "\"it's\""},
      {"say \"hi\"", '"', "\"say \\\"hi\\\"\""},
      {"a\\b", '\'', "'a\\\\b'"},
      {"a\nb\rc\td", '\'', "'a\\nb\\rc\\td'"},
      {"\x1b[2J", '\'', "'\\x1B[2J'"},
      {std::string("a\0b", 3), '\'', "'a\\x00b'"},
      {"\x7f", '\'', "'\\x7F'"},
      // UTF-8 text stays; the C1 controls' UTF-8 and bytes that are no UTF-8 do not.
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82", '\'',
       "'caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82'"},
      {"\xc2\x85", '\'', "'\\xC2\\x85'"},
      {"\xc2\xa0", '\'', "'\xc2\xa0'"},
      {"\xff\xc0\xaf", '\'', "'\\xFF\\xC0\\xAF'"},
      {"\xe2\x82", '\'', "'\\xE2\\x82'"},    // cut short at the end
      {"\xe2\x82x", '\'', "'\\xE2\\x82x'"},  // cut short by a character
      {"\xf5\x80\x80\x80", '\'', "'\\xF5\\x80\\x80\\x80'"},
  };
  for (const Case& c : cases) EXPECT_EQ(quoted_word(c.word, c.quote), c.shown) << c.shown;
}

TEST(QuotedWord, CutsAfterSixtyCharactersEachEscapeOrSequenceCountingOne) {
  EXPECT_EQ(quoted_word(std::string(60, 'a')), "'" + std::string(60, 'a') + "'");
  EXPECT_EQ(quoted_word(std::string(61, 'a')), "'" + std::string(60, 'a') + "'...");
  std::string escapes;
  for (int i = 0; i < 61; ++i) escapes += '\x01';
  std::string shown = "'";
  for (int i = 0; i < 60; ++i) shown += "\\x01";
  EXPECT_EQ(quoted_word(escapes), shown + "'...");
  // Each accent is two bytes, so sixty of them end at byte 120. A cut that counted bytes would
  // stop after thirty.
  std::string accents;
  for (int i = 0; i < 61; ++i) accents += "\xc3\xa9";
  EXPECT_EQ(quoted_word(accents), "'" + accents.substr(0, 120) + "'...");
}

}  // namespace
}  // namespace quombel
