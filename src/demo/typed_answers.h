#pragma once
// Answers given in advance, typed into the dialogue: a platform that hands out
// their keys (or, where the answers come as standard input, their bytes) before
// anything the user types, and leaves everything else to the platform below.
// Each answer is its characters and Enter, so the dialogue shows it, and
// rejects it, exactly as if the user had typed it.

#include <deque>
#include <string>
#include <vector>

#include "platform/forwarding_platform.h"
#include "platform/platform.h"

namespace quombel {

class TypedAnswers : public ForwardingPlatform {
 public:
  TypedAnswers(Platform& below, const std::vector<std::string>& answers);

  std::optional<KeyPress> peek_key() override;
  void pop_key() override;
  void wait_key() override;
  void discard_keys() override;
  int read_stdin_byte() override;
  void wait_until(MonotonicTime deadline) override;

 private:
  // Keys go out as keys where the answers come so, as bytes otherwise.
  bool typed_as_keys() { return below().answers_come_as_keys(); }

  std::deque<std::uint8_t> typed_;  // the characters not handed out yet
};

}  // namespace quombel
