/*
 * Finds what changed between the picture and a recording's copy of it, and readies the changed
 * pixels for a frame. take_changed_rect brings canvas up to date as it compares, so a change is
 * answered once and its rectangle must not be dropped. The last two functions work on one row at a
 * time: changed_colours shows which colours are taken, so that a free one can be handed to
 * clear_unchanged as clear.
 */
#include "platform/gif/changed_rect.h"

#include <algorithm>
#include <cstring>

#include "platform/frame/changed_bands.h"
#include "platform/platform.h"

namespace quombel {

bool is_empty(const ScreenRect& rect) {
  return rect.width <= 0 || rect.height <= 0;
}

ScreenRect unite(const ScreenRect& a, const ScreenRect& b) {
  // An empty rectangle's corner must not count: one at 0, 0 would stretch the result to the
  // origin.
  if (is_empty(a)) return b;
  if (is_empty(b)) return a;
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return ScreenRect{left, top, right - left, bottom - top};
}

ScreenRect take_changed_rect(const std::uint8_t* picture, std::uint8_t* canvas, int first_row,
                             int end_row, RowLook look) {
  // Left starts past the last column and right before the first, so the first row that differs
  // sets both.
  int left = kPictureWidth;
  int right = -1;
  int top = -1;
  int bottom = -1;
  for (int y = std::max(0, first_row); y < std::min(end_row, kPictureHeight); ++y) {
    if (!row_may_differ(look, y)) continue;
    const std::uint8_t* row = picture + static_cast<std::size_t>(y) * kPictureWidth;
    std::uint8_t* copy = canvas + static_cast<std::size_t>(y) * kPictureWidth;
    if (same_row(row, copy)) continue;
    // Only columns outside those already known to have changed need looking at.
    if (left > 0) left = std::min(left, first_difference(row, copy));
    if (right < kPictureWidth - 1) right = std::max(right, last_difference(row, copy));
    if (top < 0) top = y;
    bottom = y;
    std::memcpy(copy, row, kPictureWidth);
  }
  // Only after the copying above: a noted stamp says that canvas already holds the picture's rows.
  note_rows_seen(look, first_row, end_row);
  if (top < 0) return ScreenRect{};
  return ScreenRect{left, top, right - left + 1, bottom - top + 1};
}

namespace {

// Pixels go eight at a time where none of them changed, as most do not.
constexpr int kWord = 8;

std::uint64_t word_at(const std::uint8_t* bytes) {
  std::uint64_t word;
  // Copied rather than read through a cast pointer, as a row may start at any address; byte order
  // does not matter to a test for equality.
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

}  // namespace

void copy_rect_rows(const std::uint8_t* picture, const ScreenRect& rect, std::uint8_t* rows) {
  const auto width = static_cast<std::size_t>(rect.width);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    std::memcpy(rows, picture + static_cast<std::size_t>(y) * kPictureWidth + rect.x, width);
    rows += width;
  }
}

unsigned changed_colours(const std::uint8_t* now, const std::uint8_t* was, int width) {
  unsigned used = 0;
  int x = 0;
  for (; x + kWord <= width; x += kWord) {
    if (word_at(now + x) == word_at(was + x)) continue;
    for (int i = x; i < x + kWord; ++i) {
      // The new colour counts, not the old: a pixel going from 3 to 5 sets bit 5, 0x20.
      if (now[i] != was[i]) used |= 1u << (now[i] & 0x0F);
    }
  }
  for (; x < width; ++x) {
    if (now[x] != was[x]) used |= 1u << (now[x] & 0x0F);
  }
  return used;
}

void clear_unchanged(const std::uint8_t* now, const std::uint8_t* was, int width,
                     std::uint8_t clear, std::uint8_t* row) {
  // The product repeats clear in all eight bytes: 0x0F becomes 0x0F0F0F0F0F0F0F0F.
  const std::uint64_t cleared = std::uint64_t{clear} * 0x0101010101010101u;
  int x = 0;
  for (; x + kWord <= width; x += kWord) {
    if (word_at(now + x) == word_at(was + x)) {
      std::memcpy(row + x, &cleared, sizeof cleared);
      continue;
    }
    for (int i = x; i < x + kWord; ++i) row[i] = now[i] == was[i] ? clear : now[i];
  }
  for (; x < width; ++x) row[x] = now[x] == was[x] ? clear : now[x];
}

}  // namespace quombel
