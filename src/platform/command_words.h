#pragma once
// The program's command line as the platform read it: the options it found,
// in order, with their values. What they mean is the demonstration's.

#include <optional>
#include <string>
#include <vector>

namespace quombel {

enum class OptionName {
  help,
  version,
  fullscreen,
  answers,
  root,
  window_id,
  time,
  record,
  // The answer to one question of the dialogue each, in the dialogue's order.
  random_number,
  colorblind,
  speed,
  drug,
};

struct GivenOption {
  OptionName name = OptionName::help;
  std::string value;  // the answers as code page 437 text, the others as written
  // The answers one by one, where they come so (the page's address), each as
  // code page 437 text that may hold commas and the control characters the
  // line editor types as characters; in place of value's list.
  std::optional<std::vector<std::string>> entries = std::nullopt;
};

// The words as the platform read them, in order, or its complaint about the
// first one it could not take (an unknown option, a missing value, an operand).
struct CommandLine {
  std::vector<GivenOption> options;
  std::string complaint;
  std::optional<std::string> saver_window;  // XSCREENSAVER_WINDOW, when set
};

}  // namespace quombel
