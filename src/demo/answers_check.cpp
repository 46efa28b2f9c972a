/*
 * Cuts a comma-separated list into answers and judges whether a list can be typed into the
 * dialogue. taken_answers runs the answers through parse_number to find how far the dialogue would
 * read. answers_fault compares the list with that count and returns the first fault it meets, or
 * an empty string.
 */
#include "demo/answers_check.h"

#include "services/input/edit_commands.h"
#include "services/input/line_input.h"
#include "services/input/number_parse.h"

namespace quombel {

std::vector<std::string> split_answers(std::string_view list) {
  std::vector<std::string> answers;
  if (list.empty()) return answers;
  for (;;) {
    // Empty answers are kept: "1,,2," gives "1", "", "2" and "".
    const std::size_t comma = list.find(',');
    answers.emplace_back(list.substr(0, comma));
    if (comma == std::string_view::npos) return answers;
    list.remove_prefix(comma + 1);
  }
}

TakenAnswers taken_answers(const std::vector<std::string>& answers) {
  TakenAnswers taken;
  for (const std::string& answer : answers) {
    if (taken.accepted == kDialogueQuestions) break;
    // A rejected answer is taken too, since its question is asked again: one rejected and five
    // accepted answers give count 5 and accepted 4.
    ++taken.count;
    if (parse_number(answer).accepted) ++taken.accepted;
  }
  return taken;
}

namespace {

// Whether a control character, typed, is one the line editor puts in the
// entry rather than a key of its own (Enter, Esc, Backspace...).
bool typed_as_character(unsigned char code) {
  return code != 0 && !command_of_character(code);
}

}  // namespace

std::string answers_fault(const std::vector<std::string>& answers, bool one_by_one) {
  static_assert(kEntryLimit == 255, "the line below names the entry's limit");
  const std::size_t taken = taken_answers(answers).count;
  for (std::size_t at = 0; at < answers.size(); ++at) {
    for (const char c : answers[at]) {
      // Where char is signed, a byte above 127 would be negative and pass for a control character.
      const auto code = static_cast<unsigned char>(c);
      if ((code < 32 || code == 127) && !(one_by_one && typed_as_character(code))) {
        return one_by_one ? "an answer holds a control character that is a key of the line editor"
                          : "an answer holds a control character";
      }
    }
    if (answers[at].size() > kEntryLimit) return "an answer is longer than 255 characters";
    // With fewer than four accepted, taken equals the size and this is never true.
    if (at == taken) return "more than four answers";
  }
  return "";
}

}  // namespace quombel
