/*
 * Reads a screen saver's command line into an action and a window, or a complaint. The first word
 * decides; whatever does not look like /s, /p or /c comes back with action none, for the option
 * reader. A refusal also carries action none, so callers must look at the complaint first.
 */
#include "platform/win32/saver/saver_command.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace quombel {

namespace {

// A window handle as Windows writes it there: in decimal.
std::optional<std::uintptr_t> parse_handle(std::string_view text) {
  std::uintptr_t handle = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, handle);
  // The number must fill the whole text: "12a" stops early and is refused, and so is 0, which
  // stands for no window.
  if (text.empty() || error != std::errc{} || stop != end || handle == 0) return std::nullopt;
  return handle;
}

SaverCommand refuse(std::string complaint) {
  SaverCommand command;
  command.complaint = std::move(complaint);
  return command;
}

}  // namespace

SaverCommand read_saver_command(const std::vector<std::string>& words, bool named_scr) {
  SaverCommand command;
  if (words.empty()) {
    if (named_scr) command.action = SaverAction::settings;
    return command;
  }
  const std::string_view first = words[0];
  // A longer word counts only with ':' in third place, so "--time" or "/speed" passes through
  // untouched.
  if (first.size() < 2 || (first[0] != '/' && first[0] != '-') ||
      (first.size() > 2 && first[2] != ':')) {
    return command;
  }
  const char letter = static_cast<char>(first[1] | 0x20);
  if (letter != 's' && letter != 'p' && letter != 'c') return command;
  // The window may follow after ':' or as the next word.
  std::optional<std::string_view> value;
  // Counts the words taken up: "/p 1234" uses both, while "/p:1234 5" uses one and is refused for
  // the other.
  std::size_t used = 1;
  if (first.size() > 2) {
    value = first.substr(3);
  } else if (letter != 's' && words.size() > 1) {
    value = words[1];
    used = 2;
  }
  if (letter == 's') {
    if (words.size() > 1 || value) return refuse("/s takes nothing more");
    command.action = SaverAction::run;
    return command;
  }
  if (words.size() > used) {
    std::string complaint = "/";
    complaint += letter;
    complaint += " takes one window at most";
    return refuse(complaint);
  }
  if (letter == 'c') {
    command.action = SaverAction::settings;
    if (!value) return command;
  } else {
    command.action = SaverAction::preview;
    if (!value) return refuse("/p needs the window to draw in");
  }
  const std::optional<std::uintptr_t> handle = parse_handle(*value);
  if (!handle) return refuse("'" + std::string(*value) + "' is not a window handle");
  command.window = *handle;
  return command;
}

}  // namespace quombel
