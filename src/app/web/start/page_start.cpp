/*
 * Decides a run from the page's address, and tests each replay link by reading it back through
 * that decision.
 */
#include "app/web/start/page_start.h"

#include "platform/web/page_address.h"

namespace quombel {

PageStart decide_page_start(std::string_view fragment) {
  const PageRequest request = read_page_address(fragment);
  PageStart start{request.saver, decide_options(request.line)};
  // Set last, so saver mode overrides the window kind from the options.
  if (start.saver) start.options.options.placement.kind = WindowKind::saver;
  return start;
}

std::optional<std::string> replay_address(const DialogueAnswers& dialogue) {
  std::string fragment = replay_fragment(dialogue.entries, dialogue.seed);
  const PageStart again = decide_page_start(fragment);
  // The entries must come back identical; the seed is not compared.
  if (!again.options.run || again.options.options.answers != dialogue.entries) return {};
  return fragment;
}

}  // namespace quombel
