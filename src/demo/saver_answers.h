#pragma once
// The answers a screen saver's settings keep, one a question, as text: those
// stored where they are, the saver's own for the rest, and whether they can be
// kept. The Windows saver's settings are read and checked through these.

#include <array>
#include <optional>
#include <string>

namespace quombel {

// Each stored answer, and kSaverAnswers' for each question none is stored for.
std::array<std::string, 4> saver_answers(const std::array<std::optional<std::string>, 4>& stored);

// Why the answers cannot be kept: "Answer 2 ('x') is not a number." for the
// first that the dialogue would refuse; empty when each is one number.
std::string saver_answers_fault(const std::array<std::string, 4>& answers);

}  // namespace quombel
