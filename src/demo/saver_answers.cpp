/*
 * Checks screen saver answers against the range of their question and replaces those that fail.
 * saver_answers runs each stored text through saver_answer_fault, where an empty message means the
 * answer can be kept, and falls back to kSaverAnswers otherwise.
 */
#include "demo/saver_answers.h"

#include "demo/options.h"
#include "platform/quoted_word.h"
#include "services/input/line_input.h"
#include "services/input/number_parse.h"
#include "services/stop/error_numbers.h"

namespace quombel {

namespace {

std::string range_text(const SaverQuestion& asked) {
  return std::to_string(asked.low) + " to " + std::to_string(asked.high);
}

}  // namespace

std::string saver_answer_label(std::size_t question) {
  const SaverQuestion& asked = kSaverQuestions[question];
  return std::string(asked.name) + " (" + range_text(asked) + ")";
}

std::string saver_answer_fault(std::size_t question, const std::string& answer) {
  const SaverQuestion& asked = kSaverQuestions[question];
  const std::string name(asked.name);
  // Tested before the rest, so that no later message repeats an answer with a control character in
  // it.
  for (const char c : answer) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) return name + " holds a control character.";
  }
  if (answer.size() > kEntryLimit) return name + " is longer than 255 characters.";
  const ParseResult parsed = parse_number(answer);
  const std::string range = " must be from " + range_text(asked);
  // An overflow gets the range message, since the text was a number, only too large.
  if (!parsed.accepted && parsed.error_number == kOverflow) {
    return name + range + ", not " + answer + ".";
  }
  if (!parsed.accepted) return name + " (" + quoted_word(answer) + ") is not a number.";
  // Both ends are allowed: for Drug 50 passes, while 51 gives "Drug must be from 0 to 50, not 51."
  if (parsed.value < static_cast<Single>(asked.low) ||
      parsed.value > static_cast<Single>(asked.high)) {
    return name + range + ", not " + answer + ".";
  }
  return "";
}

std::array<std::string, 4> saver_answers(const std::array<std::optional<std::string>, 4>& stored) {
  std::array<std::string, 4> answers;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    // An absent answer stops at the first test and is never dereferenced. A stored Speed of
    // "20000" is replaced by "2000".
    const bool usable = stored[i] && saver_answer_fault(i, *stored[i]).empty();
    answers[i] = usable ? *stored[i] : std::string(kSaverAnswers[i]);
  }
  return answers;
}

}  // namespace quombel
