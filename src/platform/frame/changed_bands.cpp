/*
 * Finds the changed columns of the picture as well as its changed rows. A row that differs from
 * shown is measured from both ends, copied into shown, and joined to the band directly above it or
 * made a new one.
 */
#include "platform/frame/changed_bands.h"

#include <algorithm>
#include <cstring>

namespace quombel {

// Eight bytes at a time, then byte by byte within the word that differs.
int first_difference(const std::uint8_t* a, const std::uint8_t* b) {
  int x = 0;
  for (; x + 8 <= kPictureWidth; x += 8) {
    std::uint64_t wa = 0;
    std::uint64_t wb = 0;
    std::memcpy(&wa, a + x, 8);
    std::memcpy(&wb, b + x, 8);
    if (wa != wb) break;
  }
  while (x < kPictureWidth && a[x] == b[x]) ++x;
  return x;
}

int last_difference(const std::uint8_t* a, const std::uint8_t* b) {
  int x = kPictureWidth;
  for (; x - 8 >= 0; x -= 8) {
    std::uint64_t wa = 0;
    std::uint64_t wb = 0;
    std::memcpy(&wa, a + x - 8, 8);
    std::memcpy(&wb, b + x - 8, 8);
    if (wa != wb) break;
  }
  // From here x is the column under test; the loop has no lower bound and relies on the rows
  // differing somewhere.
  --x;
  while (a[x] == b[x]) --x;
  return x;
}

int take_changed_bands(const std::uint8_t* picture, std::uint8_t* shown, ChangedBands& bands,
                       RowLook look) {
  int taken = 0;
  for (int y = 0; y < kPictureHeight; ++y) {
    if (!row_may_differ(look, y)) continue;
    const std::size_t offset = static_cast<std::size_t>(y) * kPictureWidth;
    const std::uint8_t* row = picture + offset;
    std::uint8_t* copy = shown + offset;
    // Most rows are as they were: the whole row compared at once first.
    if (same_row(row, copy)) continue;
    // Both ends are measured before the copy, which makes the rows equal.
    const int left = first_difference(row, copy);
    const int right = last_difference(row, copy) + 1;
    std::memcpy(copy, row, kPictureWidth);
    ScreenRect& band = bands[taken > 0 ? taken - 1 : 0];
    if (taken > 0 && band.y + band.height == y) {
      // A band over columns 10 to 19 joined by a row changed at 5 to 12 becomes x 5, width 15.
      const int band_right = std::max(band.x + band.width, right);
      band.x = std::min(band.x, left);
      band.width = band_right - band.x;
      ++band.height;
    } else {
      bands[taken++] = ScreenRect{left, y, right - left, 1};
    }
  }
  note_rows_seen(look, 0, kPictureHeight);
  return taken;
}

}  // namespace quombel
