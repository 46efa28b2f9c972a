#pragma once
// The screen side of the line editor: the text cursor's moves over the entry,
// the redraw, and the cursor mark.

#include <cstddef>

#include "services/input/edit_session.h"
#include "services/services.h"

namespace quombel {

// Column c to c - 1; from column 1 to column 80 of the row above.
void step_back(TextState& text);

// Steps the text cursor back until it is on the cell of index.
void move_back_to(EditSession& session, std::size_t index);

// The text cursor never rests at a pending wrap: the character at the entry's
// cursor (a space at its end) is written into column 1 of the next row, which
// opens that row, and the text cursor steps back onto it.
void settle_pending_wrap(EditSession& session);

// Writes the text again from index from, blanks the cells of characters lost
// since it was old_length long, and puts the text cursor on the entry's cursor.
void redraw(EditSession& session, std::size_t from, std::size_t old_length);

// Draws, or with a second call removes, the cursor mark in the text cursor's
// cell: the pixels of the block glyph (half block in insert mode) are
// exclusive-or'ed with the text colour.
void toggle_cursor_mark(Services& services, bool insert_mode);

}  // namespace quombel
