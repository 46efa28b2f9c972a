/*
 * Checks how a call's numbers become a place and a colour in the picture: a Single coordinate is
 * rounded, then cut to 16 bits, and a 16-bit colour becomes an attribute from 0 to 15. Values that
 * fit 32 bits give a result, larger ones stop the run.
 */
#include <cfloat>
#include <cmath>
#include <vector>

#include "screen_rig.h"
#include "services/screen/pixel_values.h"

namespace quombel::testing {
namespace {

using PixelValues = ScreenTest;

TEST_F(PixelValues, CoordinatesRoundHalvesToEvenAndWrapInto16Bits) {
  struct Case {
    Single value;
    std::int16_t expected;
  };
  const std::vector<Case> cases = {
      {2.5f, 2},
      {3.5f, 4},
      {-2.5f, -2},
      {-0.5f, 0},
      {0.5f, 0},
      {1.5f, 2},
      {0.49999997f, 0},
      {639.4f, 639},
      {-0.0f, 0},
      {32767, 32767},
      {32767.5f, -32768},
      {-32768, -32768},
      {-32768.5f, -32768},
      {40000, -25536},
      {65536, 0},
      {70000, 4464},
      {-40000, 25536},
      {-32769, 32767},
      {2147483520.0f, -128},
      {-2147483648.0f, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pixel_coordinate(*services, c.value), c.expected) << "value " << c.value;
  }
}

TEST_F(PixelValues, CoordinatesBeyond32BitsOverflow) {
  // Near 2^31 floats lie 128 apart below and 256 apart above, so -2147483904 is the first value
  // under the 32-bit range.
  const std::vector<Single> too_large = {2147483648.0f, -2147483904.0f, FLT_MAX, -FLT_MAX,
                                         std::nanf("")};
  for (const Single value : too_large) {
    SCOPED_TRACE(value);
    const auto site = std::source_location::current();
    expect_stop(6, site, [&] { pixel_coordinate(*services, value, site); });
  }
}

TEST(PixelColour, TakesTheLow8BitsCappedAt15AndMinusOneAsTextColour) {
  TextState text;
  text.text_color = 9;
  struct Case {
    std::int16_t colour;
    std::uint8_t expected;
  };
  // -1 has to be told apart before the low 8 bits are taken, or it would give 255 and so 15. 264
  // is 0x108, whose low byte is 8.
  const std::vector<Case> cases = {
      {0, 0},    {7, 7},     {15, 15},  {16, 15},    {29, 15},    {255, 15},
      {256, 0},  {264, 8},   {271, 15}, {-1, 9},     {-2, 15},    {-256, 0},
      {-255, 1}, {-241, 15}, {512, 0},  {32767, 15}, {-32768, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pixel_colour(text, c.colour), c.expected) << "colour " << c.colour;
  }
}

}  // namespace
}  // namespace quombel::testing
