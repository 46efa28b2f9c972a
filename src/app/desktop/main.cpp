// quombel: a screen saver with a mind of its own.

#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "demo/options.h"
#include "demo/options_run.h"
#include "platform/command_line/command_line.h"
#include "platform/desktop/desktop_platform.h"
#include "services/services.h"
#include "services/stop/stop.h"

int main(int argc, char** argv) {
  // The options are settled before anything opens.
  const quombel::OptionsOutcome options =
      quombel::decide_options(quombel::read_command_line(argc, argv));
  if (!options.run) {
    std::fputs(options.out.c_str(), stdout);
    std::fputs(options.err.c_str(), stderr);
    return options.status;
  }
  std::unique_ptr<quombel::Platform> platform;
  quombel::OptionsRun run;
  try {
    // A recording that cannot be made is refused before anything opens too.
    std::unique_ptr<quombel::GifRecording> recording;
    if (const std::string& path = options.options.record; !path.empty()) {
      recording = std::make_unique<quombel::GifRecording>();
      std::string reason;
      if (!quombel::start_recording(*recording, path, reason)) {
        const std::string line =
            "quombel: --record: cannot write " + quombel::quoted_word(path) + ": " + reason + "\n";
        std::fputs(line.c_str(), stderr);
        return 2;
      }
    }
    platform = quombel::make_desktop_platform(options.options.placement, std::move(recording));
    quombel::run_with_options(run, *platform, options);
  } catch (const std::bad_alloc&) {
    // Without a platform there is no terminal to give back, only a line to write.
    if (!platform) {
      std::fwrite(quombel::kOutOfMemoryLine.data(), 1, quombel::kOutOfMemoryLine.size(), stdout);
      return quombel::kOutOfMemoryStatus;
    }
    quombel::out_of_memory_stop(*platform, run.services.get());
  }
}
