#include "demo/saver_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quombel {
namespace {

using Stored = std::array<std::optional<std::string>, 4>;
using Answers = std::array<std::string, 4>;

TEST(SaverAnswers, EachUsableStoredAnswerAndTheSaversOwnForTheRest) {
  struct Case {
    Stored stored;
    Answers answers;
  };
  const std::vector<Case> cases = {
      {{}, {"0.02", "0", "2000", "0"}},
      // An answer stored empty is an answer all the same (the dialogue takes it as 0).
      {{std::nullopt, "7", "", std::nullopt}, {"0.02", "7", "", "0"}},
      {{"3", "15", "10000", "50"}, {"3", "15", "10000", "50"}},
      {{" 1.5", "&HF", "0", "2.5E+1"}, {" 1.5", "&HF", "0", "2.5E+1"}},
      // Not a number, out of its range, or holding a control character: as if unset,
      // so that no answer is shifted to the next question or typed as a key.
      {{"x", "15", "2000", "0"}, {"0.02", "15", "2000", "0"}},
      {{"-3", "99999", "1E+20", "-5"}, {"0.02", "0", "2000", "0"}},
      {{"3.01", "16", "10001", "51"}, {"0.02", "0", "2000", "0"}},
      {{"1\x03", "\x1b", "5\r", "1E+99"}, {"0.02", "0", "2000", "0"}},
      {{"5,6", std::string(256, ' ') + "1", "2", "3"}, {"0.02", "0", "2", "3"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(saver_answers(c.stored), c.answers) << c.stored[0].value_or("(none)");
  }
}

TEST(SaverAnswers, WhyAnAnswerCannotBeKept) {
  struct Case {
    std::size_t question;
    std::string answer;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {0, "0.02", ""},
      {0, "&H1", ""},
      {1, "1.5E+1", ""},
      {2, "", ""},
      {3, " 3", ""},
      {1, "x", "Colorblind ('x') is not a number."},
      {0, "5,6", "Random number ('5,6') is not a number."},
      {3, "1E+99", "Drug must be from 0 to 50, not 1E+99."},
      {1, "99999", "Colorblind must be from 0 to 15, not 99999."},
      {0, "-3", "Random number must be from 0 to 3, not -3."},
      {2, "-5", "Speed must be from 0 to 10000, not -5."},
      {2, "1E+20", "Speed must be from 0 to 10000, not 1E+20."},
      {3, "51", "Drug must be from 0 to 50, not 51."},
      {1, "1\t", "Colorblind holds a control character."},
      {2, std::string(256, '0'), "Speed is longer than 255 characters."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(saver_answer_fault(c.question, c.answer), c.fault) << c.answer;
  }
}

TEST(SaverAnswers, EachQuestionIsLabelledWithItsRange) {
  EXPECT_EQ(saver_answer_label(0), "Random number (0 to 3)");
  EXPECT_EQ(saver_answer_label(1), "Colorblind (0 to 15)");
  EXPECT_EQ(saver_answer_label(2), "Speed (0 to 10000)");
  EXPECT_EQ(saver_answer_label(3), "Drug (0 to 50)");
}

}  // namespace
}  // namespace quombel
