#pragma once
// The run the options ask for, kept from running out of memory, for the
// programs whose entry can catch it (the web page's build has no exceptions):
// memory that cannot be had ends the run as the "Out of memory" stop, and
// before there is a platform, with no console to give back, with its line.

#include <functional>
#include <memory>
#include <string_view>

#include "demo/options.h"
#include "platform/platform.h"

namespace quombel {

// The platform an entry point makes for the run; none when it refuses to
// start the run (having said why), with the status the program ends with.
struct MadePlatform {
  std::unique_ptr<Platform> platform;
  int refused_status = 0;
};

using MakePlatform = std::function<MadePlatform()>;
// Writes to standard output where there is no platform yet.
using WriteLine = std::function<void(std::string_view)>;

// Makes the platform and runs the options on it; a run never returns. The
// status when there is none: the refusal's, or kOutOfMemoryStatus when memory
// ran out before the platform was made, once write_line has written
// kOutOfMemoryLine. From the platform on, running out of memory is
// out_of_memory_stop's.
int run_guarded(const MakePlatform& make_platform, const WriteLine& write_line,
                const OptionsOutcome& options);

}  // namespace quombel
