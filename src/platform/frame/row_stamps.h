#pragma once
// The picture's row stamps (DisplaySource::row_stamps, one for each group of
// kRowsPerStamp rows) against what one of its consumers saw of them when it
// last looked, so that a look compares only the rows written since: each
// display, each recording keeps its own.

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace quombel {

// The stamps a consumer last saw. Until it has looked at every row (a
// display just opened, a recording just started) none is known, and every
// row is compared.
struct SeenRows {
  std::array<std::uint32_t, kRowStamps> stamps{};
  bool known = false;
};

// The picture's stamps (none: every row is compared) and the consumer's
// copy (none: the same), for one look.
struct RowLook {
  const std::uint32_t* stamps = nullptr;
  SeenRows* seen = nullptr;
};

// Whether row y may differ from the consumer's copy of it: it may unless its
// stamp is the one seen.
inline bool row_may_differ(const RowLook& look, int y) {
  const int group = y / kRowsPerStamp;
  return look.stamps == nullptr || look.seen == nullptr || !look.seen->known ||
         look.stamps[group] != look.seen->stamps[group];
}

// After the consumer's copy of rows first_row to end_row - 1 has been made
// the picture's: the stamps of the groups wholly among them noted (a group's
// other rows may not be as the picture's). Only a look at every row makes
// the stamps known.
void note_rows_seen(const RowLook& look, int first_row, int end_row);

}  // namespace quombel
