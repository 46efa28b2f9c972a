/*
 * Feeds bytes one at a time to feed_utf8 and checks each step it returns. The Utf8Decoder carries
 * an unfinished sequence from call to call, so each test starts with a fresh one and the order of
 * its calls matters.
 */
#include "platform/font/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quombel {
namespace {

TEST(FeedUtf8, CompletesACharacterOnlyWithItsLastByte) {
  Utf8Decoder decoder;
  const std::string euro = "\xE2\x82\xAC";
  EXPECT_FALSE(feed_utf8(decoder, 0xE2).character);
  EXPECT_FALSE(feed_utf8(decoder, 0x82).character);
  // The bytes carry 0x2, 0x02 and 0x2C: (0x2 << 12) | (0x02 << 6) | 0x2C is 0x20AC.
  const Utf8Step last = feed_utf8(decoder, 0xAC);
  ASSERT_TRUE(last.character);
  EXPECT_EQ(*last.character, char32_t{0x20AC});
  EXPECT_FALSE(last.feed_again);
  EXPECT_EQ(decoder.needed, 0);
}

TEST(FeedUtf8, AByteThatCutsASequenceShortIsFedAgain) {
  Utf8Decoder decoder;
  feed_utf8(decoder, 0xC3);
  const Utf8Step cut = feed_utf8(decoder, 0xC3);  // a new start where a continuation belongs
  EXPECT_EQ(cut.character, kReplacementCharacter);
  EXPECT_TRUE(cut.feed_again);
  // The caller has to feed the rejected byte again, or the character it starts would be lost; with
  // 0xA9 it makes 0xE9.
  EXPECT_FALSE(feed_utf8(decoder, 0xC3).character);
  EXPECT_EQ(feed_utf8(decoder, 0xA9).character, char32_t{0xE9});
}

// Malformed sequences come out as U+FFFD marked malformed, so that a reader
// can tell them from an encoded U+FFFD.
TEST(FeedUtf8, MarksWhatIsMalformed) {
  struct Case {
    const char* name;
    std::string bytes;
    bool malformed;
  };
  const std::vector<Case> cases = {
      {"encoded replacement character", "\xEF\xBF\xBD", false},
      {"stray continuation", "\x80", true},
      {"no lead byte", "\xF8", true},
      {"overlong", "\xC1\x81", true},
      {"surrogate", "\xED\xA0\x80", true},
      {"past U+10FFFF", "\xF4\x90\x80\x80", true},
  };
  for (const Case& c : cases) {
    Utf8Decoder decoder;
    Utf8Step step;
    // Only the last step is kept, so the verdict must come with the last byte: 0xC1 0x81 would
    // spell 0x41, which fits in one byte.
    for (const char byte : c.bytes) step = feed_utf8(decoder, static_cast<std::uint8_t>(byte));
    EXPECT_EQ(step.character, kReplacementCharacter) << c.name;
    EXPECT_EQ(step.malformed, c.malformed) << c.name;
    EXPECT_EQ(decoder.needed, 0) << c.name;
  }
  Utf8Decoder decoder;
  feed_utf8(decoder, 0xC3);
  EXPECT_TRUE(feed_utf8(decoder, 'x').malformed) << "a sequence cut short";
}

}  // namespace
}  // namespace quombel
