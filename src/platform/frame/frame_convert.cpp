/*
 * Turns picture attributes into 32-bit pixels and works out which rows need it. The take functions
 * compare the picture with shown, bring shown up to date and give bands of rows; draw_picture_rows
 * then scales and clips one band into a target. It converts each visible picture row once, through
 * convert_row when the full width fits, and copies the result for the remaining screen rows.
 * convert_row chooses between a byte-shuffle loop and a plain one that give the same pixels.
 */
#include "platform/frame/frame_convert.h"

#include <algorithm>
#include <cstring>

#include "platform/frame/byte_shuffles.h"

namespace quombel {

namespace {

void convert_row_plain(const std::uint8_t* attributes, int count, const FramePalette& palette,
                       int scale, std::uint32_t* out) {
  if (scale == 1) {
    for (int x = 0; x < count; ++x) out[x] = palette[attributes[x] & 0x0F];
    return;
  }
  for (int x = 0; x < count; ++x) {
    // fill_n returns the position after the last pixel written, which is where the next
    // attribute's pixels start.
    out = std::fill_n(out, scale, palette[attributes[x] & 0x0F]);
  }
}

#ifdef QUOMBEL_TABLE_SHUFFLE
// Sixteen attributes at a time: each byte of the 32-bit pixels is looked up
// in its own 16-byte table by one byte shuffle, and the four byte planes are
// interleaved into pixels. Factor 2 doubles each pixel on the way out.
QUOMBEL_SHUFFLE_TARGET void convert_row_shuffled(const std::uint8_t* attributes, int count,
                                                 const FramePalette& palette, int scale,
                                                 std::uint32_t* out) {
  std::uint8_t planes[4][16];
  for (int colour = 0; colour < 16; ++colour) {
    for (int byte = 0; byte < 4; ++byte) {
      // Plane 0 holds the lowest byte of each colour: a palette entry 0x00AA5500 puts 00, 55, AA
      // and 00 into planes 0 to 3.
      planes[byte][colour] = static_cast<std::uint8_t>(palette[colour] >> (8 * byte));
    }
  }
  const Bytes plane0 = load_bytes(planes[0]);
  const Bytes plane1 = load_bytes(planes[1]);
  const Bytes plane2 = load_bytes(planes[2]);
  const Bytes plane3 = load_bytes(planes[3]);
  int x = 0;
  for (; x + 16 <= count; x += 16) {
    const Bytes index = low_nibbles(load_bytes(attributes + x));
    const Bytes byte0 = look_up(plane0, index);
    const Bytes byte1 = look_up(plane1, index);
    const Bytes byte2 = look_up(plane2, index);
    const Bytes byte3 = look_up(plane3, index);
    const Bytes low01 = low_bytes(byte0, byte1);
    const Bytes high01 = high_bytes(byte0, byte1);
    const Bytes low23 = low_bytes(byte2, byte3);
    const Bytes high23 = high_bytes(byte2, byte3);
    // Pairing bytes 0 and 1 with bytes 2 and 3 restores whole pixels in memory order: the four
    // vectors hold pixels 0 to 3, 4 to 7, 8 to 11 and 12 to 15.
    const Bytes pixels[4] = {low_pairs(low01, low23), high_pairs(low01, low23),
                             low_pairs(high01, high23), high_pairs(high01, high23)};
    if (scale == 1) {
      for (int i = 0; i < 4; ++i) store_bytes(out + 4 * i, pixels[i]);
      out += 16;
    } else {
      for (int i = 0; i < 4; ++i) {
        // Interleaving a vector with itself doubles it: pixels 0 1 2 3 become 0 0 1 1 here and 2 2
        // 3 3 in the next store.
        store_bytes(out + 8 * i, low_words(pixels[i], pixels[i]));
        store_bytes(out + 8 * i + 4, high_words(pixels[i], pixels[i]));
      }
      out += 32;
    }
  }
  // The last count % 16 attributes go through the plain loop, since a full load would read past
  // the row; out already stands after the converted pixels. With count 20, 16 are shuffled and 4
  // are left.
  convert_row_plain(attributes + x, count - x, palette, scale, out);
}
#endif

}  // namespace

void convert_row(const std::uint8_t* attributes, int count, const FramePalette& palette, int scale,
                 std::uint32_t* out) {
#ifdef QUOMBEL_TABLE_SHUFFLE
  // The shuffled loop can only write pixels singly or doubled, so factors from 3 up take the plain
  // one.
  if (scale <= 2 && shuffles_at_hand()) {
    convert_row_shuffled(attributes, count, palette, scale, out);
    return;
  }
#endif
  convert_row_plain(attributes, count, palette, scale, out);
}

// WebAssembly's C library has a
// memcmp of one byte at a time; there their words are compared all together,
// which the compiler makes vector instructions of. Elsewhere memcmp is faster.
bool same_row(const std::uint8_t* a, const std::uint8_t* b) {
#ifdef __wasm__
  std::uint64_t difference = 0;
  for (int x = 0; x < kPictureWidth; x += 8) {
    std::uint64_t word_a = 0;
    std::uint64_t word_b = 0;
    std::memcpy(&word_a, a + x, sizeof word_a);
    std::memcpy(&word_b, b + x, sizeof word_b);
    difference |= word_a ^ word_b;
  }
  return difference == 0;
#else
  return std::memcmp(a, b, kPictureWidth) == 0;
#endif
}

int take_changed_rows(const std::uint8_t* picture, std::uint8_t* shown, RowBands& bands,
                      RowLook look) {
  static_assert(kPictureWidth % 8 == 0, "a row is whole words");
  int taken = 0;
  for (int y = 0; y < kPictureHeight; ++y) {
    if (!row_may_differ(look, y)) continue;
    const std::size_t offset = static_cast<std::size_t>(y) * kPictureWidth;
    if (same_row(picture + offset, shown + offset)) continue;
    std::memcpy(shown + offset, picture + offset, kPictureWidth);
    // Changed rows 3, 4 and 7 give the bands {3, 2} and {7, 1}. A new band needs an unchanged row
    // before it, which keeps the number within kMostRowBands.
    if (taken > 0 && bands[taken - 1].first + bands[taken - 1].count == y) {
      ++bands[taken - 1].count;
    } else {
      bands[taken++] = RowBand{y, 1};
    }
  }
  // Noted only after the loop, when shown matches the picture in the rows compared.
  note_rows_seen(look, 0, kPictureHeight);
  return taken;
}

int take_rows_to_show(const std::uint8_t* picture, std::uint8_t* shown, RowBands& bands, bool whole,
                      RowLook look) {
  if (!whole) return take_changed_rows(picture, shown, bands, look);
  // Even without a comparison, shown and the stamps are brought up to date, so that the next
  // partial call compares against this frame.
  std::memcpy(shown, picture, std::size_t{1} * kPictureWidth * kPictureHeight);
  note_rows_seen(look, 0, kPictureHeight);
  bands[0] = RowBand{0, kPictureHeight};
  return 1;
}

ScreenRect draw_picture_rows(const std::uint8_t* picture, const FramePalette& palette, RowBand band,
                             const ScreenRect& place, const PixelTarget& target) {
  // The factor comes from the width alone, 1280 / 640 = 2 for instance; the minimum of 1 keeps the
  // divisions by scale below from dividing by zero.
  const int scale = std::max(1, place.width / kPictureWidth);
  const int left = std::max(0, place.x);
  const int right = std::min(target.width, place.x + place.width);
  const int top = std::max(0, place.y + band.first * scale);
  const int bottom = std::min(target.height, place.y + (band.first + band.count) * scale);
  if (left >= right || top >= bottom) return ScreenRect{};
  // convert_row writes a full row of pixels from its start, so it serves only when neither side is
  // cut.
  const bool whole_width = left == place.x && right == place.x + place.width;
  for (int y = top; y < bottom;) {
    // The top may be cut in the middle of a picture row: with place.y -3 and scale 2, screen row 0
    // shows picture row 1, whose rows end before screen row 1.
    const int picture_y = (y - place.y) / scale;
    const std::uint8_t* row = picture + static_cast<std::size_t>(picture_y) * kPictureWidth;
    std::uint32_t* first = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    if (whole_width) {
      convert_row(row, kPictureWidth, palette, scale, first + left);
    } else {
      // Only in a target narrower than the picture: column by column.
      for (int x = left; x < right; ++x) first[x] = palette[row[(x - place.x) / scale] & 0x0F];
    }
    // The other screen rows of this picture row are copies of the first.
    const int rows_end = std::min(bottom, place.y + (picture_y + 1) * scale);
    for (int copy = y + 1; copy < rows_end; ++copy) {
      std::memcpy(target.pixels + static_cast<std::ptrdiff_t>(copy) * target.pitch + left,
                  first + left, static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
    }
    y = rows_end;
  }
  return ScreenRect{left, top, right - left, bottom - top};
}

}  // namespace quombel
