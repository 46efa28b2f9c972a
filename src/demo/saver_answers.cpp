#include "demo/saver_answers.h"

#include "demo/options.h"
#include "services/input/number_parse.h"

namespace quombel {

std::array<std::string, 4> saver_answers(const std::array<std::optional<std::string>, 4>& stored) {
  std::array<std::string, 4> answers;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    answers[i] = stored[i].value_or(std::string(kSaverAnswers[i]));
  }
  return answers;
}

std::string saver_answers_fault(const std::array<std::string, 4>& answers) {
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (!parse_number(answers[i]).accepted) {
      return "Answer " + std::to_string(i + 1) + " ('" + answers[i] + "') is not a number.";
    }
  }
  return "";
}

}  // namespace quombel
