#pragma once
// The picture's 16 colours as 32-bit pixels of a display's layout.

#include <array>
#include <cstdint>

#include "platform/frame/frame_convert.h"
#include "platform/platform.h"

namespace quombel {

// Where a pixel keeps its 8-bit channels, and the bits set in every pixel
// (a layout's alpha, opaque; none for a layout without one).
struct ChannelShifts {
  int red = 16;
  int green = 8;
  int blue = 0;
  std::uint32_t opaque = 0;
};

// 0xAARRGGBB, as SDL's ARGB8888 holds them, opaque.
inline constexpr ChannelShifts kArgbShifts{16, 8, 0, 0xFF000000u};
// 0x00RRGGBB, as a Windows bitmap of 32 bits holds them.
inline constexpr ChannelShifts kXrgbShifts{16, 8, 0, 0};
// Bytes red, green, blue, alpha, read as a little-endian word: a canvas's.
inline constexpr ChannelShifts kRgbaBytesShifts{0, 8, 16, 0xFF000000u};

FramePalette pack_palette(const std::array<Rgb, 16>& palette, ChannelShifts shifts);

}  // namespace quombel
