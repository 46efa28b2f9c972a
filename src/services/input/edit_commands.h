#pragma once
// The editing commands of the line editor and what one press does to the
// entry. The command codes are in edit_codes.h.

#include <cstdint>
#include <optional>

#include "services/input/edit_session.h"
#include "services/input/keyboard.h"

namespace quombel {

// The command a character code stands for, if any (Esc is erase_entry).
std::optional<std::uint8_t> command_of_character(std::uint8_t code);

// Places the typed run into the text (insert or overwrite), refusing it
// whole with the bell when the entry would pass 255 characters.
void place_run(EditSession& session);

// Places the run, then carries out the command with this code.
void carry_out_command(EditSession& session, std::uint8_t code);

// What one press does to the entry.
void act_on_key(EditSession& session, const KeyEvent& event);

// The entry's cursor to its end, and the text cursor to the cell after it.
void cursor_end(EditSession& session);

}  // namespace quombel
