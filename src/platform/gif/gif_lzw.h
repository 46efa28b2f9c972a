#pragma once
// A GIF frame's pixels compressed: the LZW code size, the codes in blocks of
// up to 255 bytes, and the empty block that ends them. The recording's
// pixels are 4-bit colours; the dictionary is a table indexed by a code and
// the next colour, so that each pixel costs one look-up, and the strings of
// one colour repeated are kept apart too, so that a run of pixels of one
// colour (what a frame mostly holds where nothing changed) costs a look-up
// per code rather than per pixel.

#include <array>
#include <cstdint>
#include <vector>

namespace quombel {

struct LzwEncoder {
  // By code * 16 + colour: the code of that string grown by that colour,
  // with the generation it was made in above its 12 bits; a generation
  // passes at each reset, so that resetting writes nothing.
  std::vector<std::uint32_t> table;
  std::uint32_t generation = 0;
  // For each code, how many times its string repeats one colour (0 when it
  // is not one colour repeated), and that colour.
  std::vector<std::uint16_t> run_length;
  std::vector<std::uint8_t> run_colour;
  // By colour * 4096 + length: the code of that colour repeated so often, up
  // to the longest such string made.
  std::vector<std::uint16_t> run_code;
  std::array<int, 16> longest_run{};
  // The frame being compressed.
  std::vector<std::uint8_t>* out = nullptr;
  std::size_t block = 0;   // where the length of the block being filled is
  std::uint32_t bits = 0;  // codes not yet a whole byte
  int bit_count = 0;
  int code_size = 0;  // the bits of each code now
  int next_code = 0;  // the code the next string gets
  int prefix = -1;    // the code of the string read so far, -1 before any pixel
};

// Starts a frame's pixels, added to out.
void begin_lzw(LzwEncoder& encoder, std::vector<std::uint8_t>& out);

// Adds count pixels, each a colour 0 to 15 (higher bits are ignored).
void add_lzw_pixels(LzwEncoder& encoder, const std::uint8_t* pixels, int count);

// Ends the frame's pixels.
void end_lzw(LzwEncoder& encoder);

}  // namespace quombel
