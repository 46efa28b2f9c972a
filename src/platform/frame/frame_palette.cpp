/*
 * Builds a display's pixel for each palette colour by shifting its channels into the layout's
 * places.
 */
#include "platform/frame/frame_palette.h"

namespace quombel {

FramePalette pack_palette(const std::array<Rgb, 16>& palette, ChannelShifts shifts) {
  FramePalette colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // With kArgbShifts, red 0x12, green 0x34 and blue 0x56 give 0xFF123456.
    colours[i] = shifts.opaque | std::uint32_t{palette[i].red} << shifts.red |
                 std::uint32_t{palette[i].green} << shifts.green |
                 std::uint32_t{palette[i].blue} << shifts.blue;
  }
  return colours;
}

}  // namespace quombel
