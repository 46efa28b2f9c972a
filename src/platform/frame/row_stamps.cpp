/*
 * Notes the row stamps a consumer has caught up with, so that row_may_differ can pass over those
 * rows at its next look.
 */
#include "platform/frame/row_stamps.h"

#include <algorithm>

namespace quombel {

void note_rows_seen(const RowLook& look, int first_row, int end_row) {
  if (look.seen == nullptr) return;
  if (look.stamps == nullptr) {
    look.seen->known = false;
    return;
  }
  // Rounded up here and down below: were groups 8 rows, rows 3 to 20 would note group 1 alone.
  const int first = (std::max(first_row, 0) + kRowsPerStamp - 1) / kRowsPerStamp;
  const int end = std::min(end_row, kPictureHeight) / kRowsPerStamp;
  if (first < end) {
    std::copy(look.stamps + first, look.stamps + end, look.seen->stamps.begin() + first);
  }
  if (first_row <= 0 && end_row >= kPictureHeight) look.seen->known = true;
}

}  // namespace quombel
