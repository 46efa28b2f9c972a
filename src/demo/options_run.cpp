/*
 * Stacks the layers of one run, with the typed answers under the services, and hands control to
 * run_demo, which does not come back.
 */
#include "demo/options_run.h"

#include <string>
#include <vector>

#include "demo/flow.h"
#include "demo/typed_answers.h"

namespace quombel {

void run_with_options(OptionsRun& run, Platform& platform, const OptionsOutcome& options,
                      const DialogueReport& report) {
  const std::vector<std::string> entries = entries_to_type(options.options);
  if (!entries.empty()) run.typed = std::make_unique<TypedAnswers>(platform, entries);
  // The typed layer comes first because the services are built on it whenever there are answers.
  run.services = std::make_unique<Services>(run.typed ? *run.typed : platform);
  run.services->numbers.given_time = options.options.time;
  run.services->stop.notes = options.notes;
  run_demo(*run.services, report);
}

}  // namespace quombel
