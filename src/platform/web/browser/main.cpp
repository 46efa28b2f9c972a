// quombel in a web page: the page's address in place of the command line.

#include <memory>
#include <string>
#include <vector>

#include "demo/flow.h"
#include "demo/options.h"
#include "demo/typed_answers.h"
#include "platform/web/browser/browser_platform.h"
#include "platform/web/page_address.h"
#include "services/services.h"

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
  // Answers given in advance are typed through a layer of their own, as on
  // the desktop.
  const std::vector<std::string> entries = quombel::entries_to_type(options.options);
  std::unique_ptr<quombel::Platform> typed;
  if (!entries.empty()) typed = std::make_unique<quombel::TypedAnswers>(*platform, entries);
  const auto services = std::make_unique<quombel::Services>(typed ? *typed : *platform);
  services->numbers.given_time = options.options.time;
  quombel::run_demo(*services);
}
