/*
 * Puts one queue of prepared characters in front of the platform below and drains it either as
 * keys or as standard input bytes, whichever way that platform takes answers. Once the queue is
 * empty, calls go straight through.
 */
#include "demo/typed_answers.h"

namespace quombel {

namespace {

constexpr std::uint8_t kEnter = 13;

}  // namespace

// The answers "0.02" and "0" become seven entries: four characters, Enter, one character, Enter.
TypedAnswers::TypedAnswers(Platform& below, const std::vector<std::string>& answers)
    : ForwardingPlatform(below) {
  for (const std::string& answer : answers) {
    typed_.insert(typed_.end(), answer.begin(), answer.end());
    typed_.push_back(kEnter);
  }
}

std::optional<KeyPress> TypedAnswers::peek_key() {
  if (!typed_.empty() && typed_as_keys()) return KeyPress{typed_.front(), 0};
  return below().peek_key();
}

void TypedAnswers::pop_key() {
  if (!typed_.empty() && typed_as_keys()) {
    typed_.pop_front();
    return;
  }
  below().pop_key();
}

void TypedAnswers::wait_key() {
  // A typed key is ready already, so waiting below could block with nothing to wake it.
  if (!typed_.empty() && typed_as_keys()) return;
  below().wait_key();
}

void TypedAnswers::discard_keys() {
  // Answers due as standard input bytes stay queued, as they are not keys.
  if (typed_as_keys()) typed_.clear();
  below().discard_keys();
}

int TypedAnswers::read_stdin_byte() {
  if (typed_.empty() || typed_as_keys()) return below().read_stdin_byte();
  // Nothing typed counts once the program is to end, as with standard input.
  if (below().close_requested() || below().termination_signal() != 0) return -1;
  const std::uint8_t byte = typed_.front();
  typed_.pop_front();
  return byte;
}

void TypedAnswers::wait_until(MonotonicTime deadline) {
  if (!typed_.empty() && typed_as_keys()) return;
  below().wait_until(deadline);
}

}  // namespace quombel
