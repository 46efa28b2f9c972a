#pragma once
// The working parts of the line editor: one entry together with the screen
// cell the text cursor stands on, the cursor moves and the redraw, and the
// editing commands.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "services/input/keyboard.h"
#include "services/input/line_input.h"
#include "services/services.h"

namespace quombel {

struct EditSession {
  Services& services;
  LineEntry entry;
  // Index in entry.text whose cell the text cursor is on; entry.text.size()
  // for the cell after the last character.
  std::size_t shown = 0;
};

// Screen side.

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

// Commands.

// The command a character code stands for, if any (Esc is erase_entry).
std::optional<std::uint8_t> command_of_character(std::uint8_t code);

// Places the typed run into the text (insert or overwrite), refusing it
// whole with the bell when the entry would pass 255 characters.
void place_run(EditSession& session);

// Places the run, then carries out the command with this code.
void carry_out_command(EditSession& session, std::uint8_t code);

// What one press does to the entry.
void act_on_key(EditSession& session, const KeyEvent& event);

void cursor_end(EditSession& session);

}  // namespace quombel
