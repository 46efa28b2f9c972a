// quombel in a web page: the page's address in place of the command line.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/web/start/page_start.h"
#include "demo/flow.h"
#include "demo/options_run.h"
#include "platform/web/browser/browser_platform.h"
#include "platform/web/browser/page_imports.h"

namespace {

// Once its four answers are in, the page is told the dialogue's last lines
// and the greeting, which the drawing goes on without waiting for the user,
// and offers the link to the run.
void dialogue_over(quombel::Platform& platform, const quombel::DialogueAnswers& dialogue) {
  quombel::tell_page_text(platform);
  const std::optional<std::string> fragment = quombel::replay_address(dialogue);
  if (!fragment) return;
  quombel::page_replay(fragment->data(), static_cast<std::uint32_t>(fragment->size()));
}

}  // namespace

int main() {
  // The address is settled before anything opens; a bad one ends the run
  // with its reason, as a bad command line does.
  const quombel::PageStart start = quombel::decide_page_start(quombel::page_address());
  const std::unique_ptr<quombel::Platform> platform = quombel::make_browser_platform(start.saver);
  const quombel::OptionsOutcome& options = start.options;
  if (!options.run) {
    platform->write_stdout(options.out);
    platform->write_stderr(options.err);
    platform->end_process(options.status);
  }
  // The run as on the desktop; the page has no exceptions to catch.
  quombel::OptionsRun run;
  quombel::run_with_options(run, *platform, options,
                            [&platform](const quombel::DialogueAnswers& dialogue) {
                              dialogue_over(*platform, dialogue);
                            });
}
