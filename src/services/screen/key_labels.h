#pragma once
// The key label line in the screen's last row.

#include "services/services.h"

namespace quombel {

// Switches the key label line and draws or blanks row 30; the cursor stays.
void toggle_key_labels(Services& services);

// Writes the labels into row 30 while the line is on, else blanks the row;
// the cursor stays.
void draw_key_labels(Services& services);

}  // namespace quombel
