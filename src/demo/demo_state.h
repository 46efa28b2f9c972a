#pragma once

#include <string>

#include "services/numbers/single.h"

namespace quombel {

// The demonstration's record for the whole run; every number starts at 0.
struct DemoState {
  Single seed_number = 0;  // answer 1: scales radii and far ends
  Single colorblind = 0;   // answer 2: added to every shape colour
  Single speed = 0;        // answer 3: idle delay length, in steps
  Single drug = 0;         // answer 4: what every rule's draw must equal
  Single command_count = 0;
  Single sweep_level = 0;
  Single x = 0;  // idle delay counter, and start x of each burst line
  Single y = 0;
  Single burst_index = 0;
  std::string key;  // the last answer of inkey
};

}  // namespace quombel
