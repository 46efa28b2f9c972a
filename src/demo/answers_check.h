#pragma once
// A list of answers to type into the dialogue: read from its commas, and
// whether it can be typed as it stands.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quombel {

inline constexpr std::size_t kDialogueQuestions = 4;

// The answers of a list separated by commas; none for an empty one.
std::vector<std::string> split_answers(std::string_view list);

// The dialogue asks each question until an answer is accepted: of a list of
// answers it takes those up to the fourth accepted one.
struct TakenAnswers {
  std::size_t count = 0;
  std::size_t accepted = 0;
};
TakenAnswers taken_answers(const std::vector<std::string>& answers);

// Why a list of answers cannot be typed as it stands; empty when it can. An
// answer after those the dialogue takes would be typed into the drawing as
// keys. Given one by one, an answer may hold the control characters the
// line editor types as characters, as an entry typed by hand may.
std::string answers_fault(const std::vector<std::string>& answers, bool one_by_one = false);

}  // namespace quombel
