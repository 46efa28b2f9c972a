#pragma once
// The line editor's working record: one entry together with the screen cell
// the text cursor stands on. edit_screen.h moves the text cursor over it and
// redraws; edit_commands.h carries out what each press does.

#include <cstddef>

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

}  // namespace quombel
