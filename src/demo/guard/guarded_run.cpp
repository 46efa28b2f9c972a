/*
 * Makes the platform and runs the options on it, turning a std::bad_alloc from either step into a
 * line and a status or into the out-of-memory stop.
 */
#include "demo/guard/guarded_run.h"

#include <new>

#include "demo/options_run.h"
#include "services/stop/stop.h"

namespace quombel {

int run_guarded(const MakePlatform& make_platform, const WriteLine& write_line,
                const OptionsOutcome& options) {
  // Both are declared outside the try block because the handler needs them.
  std::unique_ptr<Platform> platform;
  OptionsRun run;
  try {
    MadePlatform made = make_platform();
    if (!made.platform) return made.refused_status;
    platform = std::move(made.platform);
    run_with_options(run, *platform, options);
  } catch (const std::bad_alloc&) {
    if (!platform) {
      write_line(kOutOfMemoryLine);
      return kOutOfMemoryStatus;
    }
    out_of_memory_stop(*platform, run.services.get());
  }
}

}  // namespace quombel
