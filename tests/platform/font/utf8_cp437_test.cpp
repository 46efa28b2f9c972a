/*
 * Checks the way from typed text to code page 437 at two levels. The first test feeds whole UTF-8
 * strings to cp437_from_utf8 and compares the bytes; the second asks cp437_from_unicode about
 * single code points and gathers the codes it can give. Text that has no code is left out of the
 * result, with no substitute in its place.
 */
#include "platform/font/utf8_cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quombel {
namespace {

struct TextCase {
  const char* name;
  std::string utf8;
  std::vector<std::uint8_t> cp437;
};

TEST(Cp437FromUtf8, MapsTypedTextAndDropsWhatCodePage437Lacks) {
  // Several characters may share a code: beta gets 0xE1 like the German sharp s. In "\xC3(" the
  // bracket breaks the sequence but is itself kept, so only the 0xC3 is lost.
  const std::vector<TextCase> cases = {
      {"ascii", "Az09 ~", {'A', 'z', '0', '9', ' ', '~'}},
      {"german umlauts", "ÄÖÜäöüß", {0x8E, 0x99, 0x9A, 0x84, 0x94, 0x81, 0xE1}},
      {"french accents", "éèêàçÉ", {0x82, 0x8A, 0x88, 0x85, 0x87, 0x90}},
      {"spanish", "ñÑ¿¡", {0xA4, 0xA5, 0xA8, 0xAD}},
      {"currency", "¢£¥₧ƒ", {0x9B, 0x9C, 0x9D, 0x9E, 0x9F}},
      {"box drawing", "░│┼█▀", {0xB0, 0xB3, 0xC5, 0xDB, 0xDF}},
      {"greek and maths", "αΣ∞≡±÷√ⁿ²", {0xE0, 0xE4, 0xEC, 0xF0, 0xF1, 0xF6, 0xFB, 0xFC, 0xFD}},
      {"the two dots", "∙·", {0xF9, 0xFA}},
      {"no-break space is the last code", "\u00A0", {0xFF}},
      {"look-alikes", "βμΩ", {0xE1, 0xE6, 0xEA}},
      {"euro and cjk are dropped, the rest kept", "a€b日c", {'a', 'b', 'c'}},
      {"control-code symbols read as control keys, dropped", "☺♥⌂", {}},
      {"control characters are not text", "\t\x7f", {}},
      {"a four-byte character is dropped whole", "x\xF0\x9F\x98\x80y", {'x', 'y'}},
      {"a cut sequence loses only itself", "\xC3(", {'('}},
      {"a stray continuation byte", "\xA9z", {'z'}},
      {"overlong forms are refused", "\xC0\xAF\xE0\x80\xAF", {}},
      {"surrogates are refused", "\xED\xA0\x80", {}},
      {"cut off at the end", "ok\xE2\x82", {'o', 'k'}},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(cp437_from_utf8(c.utf8), c.cp437) << c.name;
  }
}

TEST(Cp437FromUnicode, EveryUpperCodeIsReachable) {
  // Each of the 128 upper codes must be typeable: count the distinct codes
  // that the whole Basic Multilingual Plane reaches.
  std::vector<bool> reached(256, false);
  for (char32_t c = 0x80; c < 0x10000; ++c) {
    // An empty optional means that the character has no code; several characters reaching one code
    // just set it again.
    if (const std::optional<std::uint8_t> code = cp437_from_unicode(c)) reached[*code] = true;
  }
  for (int code = 0x80; code <= 0xFF; ++code) EXPECT_TRUE(reached[code]) << code;
  // The codes below 0x20 have symbols too, but as input they would be read as control keys, so no
  // character may lead to them.
  for (int code = 0; code < 0x20; ++code) EXPECT_FALSE(reached[code]) << code;
}

}  // namespace
}  // namespace quombel
