#include "platform/frame/frame_convert.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUOMBEL_TABLE_SHUFFLE 1
#endif

namespace quombel {

namespace {

void convert_row_plain(const std::uint8_t* attributes, int count, const FramePalette& palette,
                       int scale, std::uint32_t* out) {
  if (scale == 1) {
    for (int x = 0; x < count; ++x) out[x] = palette[attributes[x] & 0x0F];
    return;
  }
  for (int x = 0; x < count; ++x) {
    out = std::fill_n(out, scale, palette[attributes[x] & 0x0F]);
  }
}

#ifdef QUOMBEL_TABLE_SHUFFLE
// Sixteen attributes at a time: each byte of the 32-bit pixels is looked up
// in its own 16-byte table by one byte shuffle, and the four byte planes are
// interleaved into pixels. Factor 2 doubles each pixel on the way out.
__attribute__((target("ssse3"))) void convert_row_shuffled(const std::uint8_t* attributes,
                                                           int count, const FramePalette& palette,
                                                           int scale, std::uint32_t* out) {
  alignas(16) std::uint8_t planes[4][16];
  for (int colour = 0; colour < 16; ++colour) {
    for (int byte = 0; byte < 4; ++byte) {
      planes[byte][colour] = static_cast<std::uint8_t>(palette[colour] >> (8 * byte));
    }
  }
  const __m128i plane0 = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[0]));
  const __m128i plane1 = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[1]));
  const __m128i plane2 = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[2]));
  const __m128i plane3 = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[3]));
  const __m128i low_bits = _mm_set1_epi8(0x0F);
  int x = 0;
  for (; x + 16 <= count; x += 16) {
    const __m128i index =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(attributes + x)), low_bits);
    const __m128i byte0 = _mm_shuffle_epi8(plane0, index);
    const __m128i byte1 = _mm_shuffle_epi8(plane1, index);
    const __m128i byte2 = _mm_shuffle_epi8(plane2, index);
    const __m128i byte3 = _mm_shuffle_epi8(plane3, index);
    const __m128i low01 = _mm_unpacklo_epi8(byte0, byte1);
    const __m128i high01 = _mm_unpackhi_epi8(byte0, byte1);
    const __m128i low23 = _mm_unpacklo_epi8(byte2, byte3);
    const __m128i high23 = _mm_unpackhi_epi8(byte2, byte3);
    const __m128i pixels[4] = {_mm_unpacklo_epi16(low01, low23), _mm_unpackhi_epi16(low01, low23),
                               _mm_unpacklo_epi16(high01, high23),
                               _mm_unpackhi_epi16(high01, high23)};
    auto* to = reinterpret_cast<__m128i*>(out);
    if (scale == 1) {
      for (int i = 0; i < 4; ++i) _mm_storeu_si128(to + i, pixels[i]);
      out += 16;
    } else {
      for (int i = 0; i < 4; ++i) {
        _mm_storeu_si128(to + 2 * i, _mm_unpacklo_epi32(pixels[i], pixels[i]));
        _mm_storeu_si128(to + 2 * i + 1, _mm_unpackhi_epi32(pixels[i], pixels[i]));
      }
      out += 32;
    }
  }
  convert_row_plain(attributes + x, count - x, palette, scale, out);
}
#endif

}  // namespace

void convert_row(const std::uint8_t* attributes, int count, const FramePalette& palette, int scale,
                 std::uint32_t* out) {
#ifdef QUOMBEL_TABLE_SHUFFLE
  if (scale <= 2 && __builtin_cpu_supports("ssse3")) {
    convert_row_shuffled(attributes, count, palette, scale, out);
    return;
  }
#endif
  convert_row_plain(attributes, count, palette, scale, out);
}

namespace {

// Whether two rows of attributes are the same. WebAssembly's C library has a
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

}  // namespace

int take_changed_rows(const std::uint8_t* picture, std::uint8_t* shown, RowBands& bands) {
  static_assert(kPictureWidth % 8 == 0, "a row is whole words");
  int taken = 0;
  for (int y = 0; y < kPictureHeight; ++y) {
    const std::size_t offset = static_cast<std::size_t>(y) * kPictureWidth;
    if (same_row(picture + offset, shown + offset)) continue;
    std::memcpy(shown + offset, picture + offset, kPictureWidth);
    if (taken > 0 && bands[taken - 1].first + bands[taken - 1].count == y) {
      ++bands[taken - 1].count;
    } else {
      bands[taken++] = RowBand{y, 1};
    }
  }
  return taken;
}

int take_rows_to_show(const std::uint8_t* picture, std::uint8_t* shown, RowBands& bands,
                      bool whole) {
  if (!whole) return take_changed_rows(picture, shown, bands);
  std::memcpy(shown, picture, std::size_t{1} * kPictureWidth * kPictureHeight);
  bands[0] = RowBand{0, kPictureHeight};
  return 1;
}

ScreenRect draw_picture_rows(const std::uint8_t* picture, const FramePalette& palette, RowBand band,
                             const ScreenRect& place, const PixelTarget& target) {
  const int scale = std::max(1, place.width / kPictureWidth);
  const int left = std::max(0, place.x);
  const int right = std::min(target.width, place.x + place.width);
  const int top = std::max(0, place.y + band.first * scale);
  const int bottom = std::min(target.height, place.y + (band.first + band.count) * scale);
  if (left >= right || top >= bottom) return ScreenRect{};
  const bool whole_width = left == place.x && right == place.x + place.width;
  for (int y = top; y < bottom;) {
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
