#include "platform/memory/memory_platform.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quombel {
namespace {

// Text read back from the picture relies on this font: a cell names one code
// only if no two glyphs share their ink, and a blank cell is the space.
TEST(TestFont, LoadsWithNoFileAndTellsEveryCodeApart) {
  MemoryPlatform platform;
  Font font;
  std::string reason;
  ASSERT_TRUE(platform.load_font(font, reason));
  EXPECT_EQ(reason, "");
  EXPECT_EQ(font.glyphs, test_font().glyphs);

  std::set<std::array<std::uint8_t, 16>> seen;
  for (int code = 0; code < 256; ++code) {
    EXPECT_TRUE(seen.insert(font.glyphs[code]).second) << "code " << code << " repeats a glyph";
    const bool blank = font.glyphs[code] == std::array<std::uint8_t, 16>{};
    EXPECT_EQ(blank, code == ' ') << "code " << code;
  }
}

}  // namespace
}  // namespace quombel
