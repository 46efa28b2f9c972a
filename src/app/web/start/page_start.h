#pragma once
// What the page's address makes of a run, settled before anything opens:
// the page's entry and its tests' in-memory run (tests/web/memory_waits.cpp)
// start from the same decision. Beside the entry, as it needs both the
// meaning of the options (demo/) and the web backend's reading of the
// address (platform/web/), which only the entry points may see together.

#include <optional>
#include <string>
#include <string_view>

#include "demo/flow.h"
#include "demo/options.h"

namespace quombel {

// The run's options, or its end with the reason as for a bad command line;
// in screen-saver mode the picture's window is a foreign one, where no one
// answers and the page's keys are not the program's. The run is seeded from
// options.options.time when the address names one, else from the page's
// first reading of the clock.
struct PageStart {
  bool saver = false;
  OptionsOutcome options;
};

// fragment: the address after '#', without it.
PageStart decide_page_start(std::string_view fragment);

// The address after '#' of a link that replays a run whose dialogue went so:
// its entries, to be typed again, and its seed. Nothing when the address
// could not name them (an entry holding a comma or a control character),
// rather than a link to another run.
std::optional<std::string> replay_address(const DialogueAnswers& dialogue);

}  // namespace quombel
