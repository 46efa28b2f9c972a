// quombel in a web page: the page's address in place of the command line.

#include <memory>

#include "demo/options.h"
#include "demo/options_run.h"
#include "platform/web/browser/browser_platform.h"
#include "platform/web/page_address.h"

int main() {
  // The address is settled before anything opens; a bad one ends the run
  // with its reason, as a bad command line does.
  const quombel::PageRequest request = quombel::read_page_address(quombel::page_address());
  quombel::OptionsOutcome options = quombel::decide_options(request.line);
  // The page is the screen saver's own: no one answers, keys are not ours.
  if (request.saver) options.options.placement.kind = quombel::WindowKind::foreign;
  const std::unique_ptr<quombel::Platform> platform =
      quombel::make_browser_platform(request.saver, options.options.time);
  if (!options.run) {
    platform->write_stdout(options.out);
    platform->write_stderr(options.err);
    platform->end_process(options.status);
  }
  // The run as on the desktop.
  quombel::OptionsRun run;
  quombel::run_with_options(run, *platform, options);
}
