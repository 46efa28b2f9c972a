/*
 * Packs one palette under four channel layouts and compares whole 32-bit words, so a stray bit
 * outside the channels shows as well as a misplaced one.
 */
#include "platform/frame/frame_palette.h"

#include <gtest/gtest.h>

namespace quombel {
namespace {

TEST(FramePalette, EachLayoutHoldsTheChannelsWhereItSaysAndOnlyThere) {
  std::array<Rgb, 16> palette{};
  // Three different channel values make a swap visible: with red at shift 0, green at 8 and blue
  // at 16 they pack to 0x00563412.
  palette[1] = Rgb{0x12, 0x34, 0x56};
  palette[15] = Rgb{0xFF, 0xFF, 0xFF};
  struct Case {
    const char* name;
    ChannelShifts shifts;
    std::uint32_t black;
    std::uint32_t colour;
    std::uint32_t white;
  };
  const Case cases[] = {
      {"SDL's ARGB8888", kArgbShifts, 0xFF000000u, 0xFF123456u, 0xFFFFFFFFu},
      {"a Windows bitmap", kXrgbShifts, 0x00000000u, 0x00123456u, 0x00FFFFFFu},
      {"a canvas's bytes", kRgbaBytesShifts, 0xFF000000u, 0xFF563412u, 0xFFFFFFFFu},
      {"a surface of blue, green, red", ChannelShifts{0, 8, 16, 0}, 0u, 0x00563412u, 0x00FFFFFFu},
  };
  for (const Case& c : cases) {
    const FramePalette colours = pack_palette(palette, c.shifts);
    EXPECT_EQ(colours[0], c.black) << c.name;
    EXPECT_EQ(colours[1], c.colour) << c.name;
    EXPECT_EQ(colours[15], c.white) << c.name;
  }
}

}  // namespace
}  // namespace quombel
