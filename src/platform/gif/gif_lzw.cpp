#include "platform/gif/gif_lzw.h"

#include <algorithm>
#include <cstring>

namespace quombel {

namespace {

constexpr int kColourBits = 4;
constexpr int kColours = 1 << kColourBits;
constexpr int kClearCode = kColours;
constexpr int kEndCode = kColours + 1;
// The last code a 12-bit reader could hold is left unmade, for the readers
// that take a full table amiss: the table starts again one code earlier.
constexpr int kMostCodes = 4095;
constexpr int kTableCodes = 4096;
constexpr int kCodeBits = 12;
constexpr std::uint32_t kCodeMask = (1u << kCodeBits) - 1;
constexpr std::uint32_t kLastGeneration = (1u << (32 - kCodeBits)) - 1;
constexpr std::size_t kLongestBlock = 255;
constexpr std::uint64_t kEveryByte = 0x0101010101010101u;

void put_byte(LzwEncoder& encoder, std::uint8_t byte) {
  std::vector<std::uint8_t>& out = *encoder.out;
  if (out.size() - encoder.block - 1 == kLongestBlock) {
    out[encoder.block] = static_cast<std::uint8_t>(kLongestBlock);
    encoder.block = out.size();
    out.push_back(0);
  }
  out.push_back(byte);
}

void put_code(LzwEncoder& encoder, int code) {
  encoder.bits |= static_cast<std::uint32_t>(code) << encoder.bit_count;
  encoder.bit_count += encoder.code_size;
  while (encoder.bit_count >= 8) {
    put_byte(encoder, static_cast<std::uint8_t>(encoder.bits & 0xFF));
    encoder.bits >>= 8;
    encoder.bit_count -= 8;
  }
}

// Forgets every string but the single colours.
void reset(LzwEncoder& encoder) {
  if (++encoder.generation > kLastGeneration) {
    encoder.table.assign(encoder.table.size(), 0);
    encoder.generation = 1;
  }
  encoder.code_size = kColourBits + 1;
  encoder.next_code = kEndCode + 1;
  for (int colour = 0; colour < kColours; ++colour) {
    encoder.longest_run[colour] = 1;
    encoder.run_code[static_cast<std::size_t>(colour) * kTableCodes + 1] =
        static_cast<std::uint16_t>(colour);
  }
}

std::size_t at_of(int code, int colour) {
  return static_cast<std::size_t>(code) * kColours + static_cast<std::size_t>(colour);
}

// The string read so far (prefix) does not go on with colour: its code goes
// out and the string with colour is made, or the table starts again.
void miss(LzwEncoder& encoder, int prefix, int colour) {
  put_code(encoder, prefix);
  if (encoder.next_code >= kMostCodes) {
    put_code(encoder, kClearCode);
    reset(encoder);
    return;
  }
  // The reader widens its codes once it has made the code that needs a bit more.
  if (encoder.next_code == 1 << encoder.code_size) ++encoder.code_size;
  const int code = encoder.next_code++;
  encoder.table[at_of(prefix, colour)] =
      encoder.generation << kCodeBits | static_cast<std::uint32_t>(code);
  const auto made = static_cast<std::size_t>(code);
  const int length = encoder.run_length[static_cast<std::size_t>(prefix)];
  // Of one colour repeated only when the prefix is that colour's longest.
  if (length > 0 && encoder.run_colour[static_cast<std::size_t>(prefix)] == colour) {
    encoder.run_length[made] = static_cast<std::uint16_t>(length + 1);
    encoder.run_colour[made] = static_cast<std::uint8_t>(colour);
    encoder.longest_run[colour] = length + 1;
    encoder.run_code[static_cast<std::size_t>(colour) * kTableCodes + length + 1] =
        static_cast<std::uint16_t>(code);
  } else {
    encoder.run_length[made] = 0;
  }
}

// Reads, from pixels[at] on, the pixels that repeat the colour of prefix
// when prefix is that colour repeated: along the strings of that colour as
// far as they are made, out at the longest and on with a longer one. Answers
// where the run ends; prefix is then the code of what was read of it.
int read_run(LzwEncoder& encoder, int& prefix, const std::uint8_t* pixels, int at, int count) {
  int length = encoder.run_length[static_cast<std::size_t>(prefix)];
  if (length == 0) return at;
  const int colour = encoder.run_colour[static_cast<std::size_t>(prefix)];
  int end = at;
  // Eight pixels at a time while all of them are the colour.
  const std::uint64_t all = std::uint64_t{static_cast<std::uint8_t>(colour)} * kEveryByte;
  for (std::uint64_t word; end + 8 <= count; end += 8) {
    std::memcpy(&word, pixels + end, sizeof word);
    if ((word & kEveryByte * (kColours - 1)) != all) break;
  }
  while (end < count && (pixels[end] & (kColours - 1)) == colour) ++end;
  for (int left = end - at;;) {
    const int step = std::min(left, encoder.longest_run[colour] - length);
    length += step;
    left -= step;
    if (left == 0) break;
    miss(encoder, encoder.run_code[static_cast<std::size_t>(colour) * kTableCodes + length],
         colour);
    length = 1;
    --left;
  }
  prefix = encoder.run_code[static_cast<std::size_t>(colour) * kTableCodes + length];
  return end;
}

}  // namespace

void begin_lzw(LzwEncoder& encoder, std::vector<std::uint8_t>& out) {
  if (encoder.table.empty()) {
    encoder.table.assign(std::size_t{kTableCodes} * kColours, 0);
    encoder.run_length.assign(kTableCodes, 0);
    encoder.run_colour.assign(kTableCodes, 0);
    for (int colour = 0; colour < kColours; ++colour) {
      encoder.run_length[static_cast<std::size_t>(colour)] = 1;
      encoder.run_colour[static_cast<std::size_t>(colour)] = static_cast<std::uint8_t>(colour);
    }
    encoder.run_code.assign(std::size_t{kTableCodes} * kColours, 0);
  }
  encoder.out = &out;
  out.push_back(kColourBits);
  encoder.block = out.size();
  out.push_back(0);
  encoder.bits = 0;
  encoder.bit_count = 0;
  encoder.prefix = -1;
  reset(encoder);
  put_code(encoder, kClearCode);
}

void add_lzw_pixels(LzwEncoder& encoder, const std::uint8_t* pixels, int count) {
  const std::uint32_t* const table = encoder.table.data();
  int at = 0;
  if (encoder.prefix < 0 && count > 0) encoder.prefix = pixels[at++] & (kColours - 1);
  int prefix = encoder.prefix;
  at = read_run(encoder, prefix, pixels, at, count);
  while (at < count) {
    const int colour = pixels[at] & (kColours - 1);
    const std::uint32_t entry = table[at_of(prefix, colour)];
    ++at;
    if (entry >> kCodeBits == encoder.generation) {
      prefix = static_cast<int>(entry & kCodeMask);
      continue;
    }
    miss(encoder, prefix, colour);
    prefix = colour;
    at = read_run(encoder, prefix, pixels, at, count);
  }
  encoder.prefix = prefix;
}

void end_lzw(LzwEncoder& encoder) {
  if (encoder.prefix >= 0) put_code(encoder, encoder.prefix);
  put_code(encoder, kEndCode);
  if (encoder.bit_count > 0) put_byte(encoder, static_cast<std::uint8_t>(encoder.bits & 0xFF));
  std::vector<std::uint8_t>& out = *encoder.out;
  const std::size_t length = out.size() - encoder.block - 1;
  // A last block left empty is the end itself.
  if (length > 0) {
    out[encoder.block] = static_cast<std::uint8_t>(length);
    out.push_back(0);
  }
  encoder.out = nullptr;
}

}  // namespace quombel
