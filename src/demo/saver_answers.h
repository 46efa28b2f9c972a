#pragma once
// The answers a screen saver's settings keep, one a question, as text: those
// stored where they are, the saver's own for the rest, and whether they can be
// kept. Each must be one number within the range the Linux settings panel
// offers for its question. The Windows saver's settings are read and checked
// through these.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quombel {

// A question as the settings name it, and the answers they take for it.
struct SaverQuestion {
  std::string_view name;
  int low = 0;
  int high = 0;
};

inline constexpr std::array<SaverQuestion, 4> kSaverQuestions = {{
    {"Random number", 0, 3},
    {"Colorblind", 0, 15},
    {"Speed", 0, 10000},
    {"Drug", 0, 50},
}};

// The question as the settings dialog labels it: "Speed (0 to 10000)".
std::string saver_answer_label(std::size_t question);

// Why this answer to question cannot be kept ("Speed must be from 0 to
// 10000, not -5."); empty when it can.
std::string saver_answer_fault(std::size_t question, const std::string& answer);

// Each stored answer that can be kept, and kSaverAnswers' for each question
// none is stored for or whose stored answer cannot be kept: no answer is ever
// refused by the dialogue, nor typed into the drawing as keys.
std::array<std::string, 4> saver_answers(const std::array<std::optional<std::string>, 4>& stored);

}  // namespace quombel
