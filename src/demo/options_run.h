#pragma once
// The run the options ask for, on the platform a backend made: answers given
// in advance typed through a layer of their own (without them the services
// talk to the platform directly, as the main loop's key check is hot), the
// seed taken from --time when one is given, the notes said as the run ends.

#include <memory>

#include "demo/flow.h"
#include "demo/options.h"
#include "platform/platform.h"
#include "services/services.h"

namespace quombel {

// What the run adds to its platform, kept by the caller so that an
// out-of-memory stop still reaches the services.
struct OptionsRun {
  std::unique_ptr<Platform> typed;
  std::unique_ptr<Services> services;
};

// report, when given, hears the dialogue's answers (see run_demo).
[[noreturn]] void run_with_options(OptionsRun& run, Platform& platform,
                                   const OptionsOutcome& options,
                                   const DialogueReport& report = {});

}  // namespace quombel
