// quombel: a screen saver with a mind of its own.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "demo/guard/guarded_run.h"
#include "demo/options.h"
#include "platform/command_line/command_line.h"
#include "platform/desktop/desktop_platform.h"
#include "platform/quoted_word.h"

int main(int argc, char** argv) {
  // The options are settled before anything opens.
  const quombel::OptionsOutcome options =
      quombel::decide_options(quombel::read_command_line(argc, argv));
  if (!options.run) {
    std::fputs(options.out.c_str(), stdout);
    std::fputs(options.err.c_str(), stderr);
    return options.status;
  }
  const auto make_platform = [&options]() -> quombel::MadePlatform {
    // A recording that cannot be made is refused before anything opens too.
    std::unique_ptr<quombel::Recorder> recording;
    if (const std::string& path = options.options.record; !path.empty()) {
      recording = std::make_unique<quombel::Recorder>();
      std::string reason;
      if (!quombel::start_recorder(*recording, path, reason)) {
        const std::string line =
            "quombel: --record: cannot write " + quombel::quoted_word(path) + ": " + reason + "\n";
        std::fputs(line.c_str(), stderr);
        return {nullptr, 2};
      }
    }
    return {quombel::make_desktop_platform(options.options.placement, std::move(recording))};
  };
  const auto write_line = [](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
  };
  return quombel::run_guarded(make_platform, write_line, options);
}
