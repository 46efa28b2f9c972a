#include "demo/saver_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quombel {
namespace {

TEST(SaverAnswers, EachStoredAnswerAndTheSaversOwnForTheRest) {
  EXPECT_EQ(saver_answers({}), (std::array<std::string, 4>{"0.02", "0", "2000", "0"}));
  // An answer stored empty is an answer all the same (the dialogue takes it as 0).
  EXPECT_EQ(saver_answers({std::nullopt, "7", "", std::nullopt}),
            (std::array<std::string, 4>{"0.02", "7", "", "0"}));
  EXPECT_EQ(saver_answers({"x", "1", "2", "3"}), (std::array<std::string, 4>{"x", "1", "2", "3"}));
}

TEST(SaverAnswers, TheFirstAnswerTheDialogueWouldRefuseIsTheFault) {
  struct Case {
    std::array<std::string, 4> answers;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {{"0.02", "0", "2000", "0"}, ""},
      {{"&H1F", "-1.5E+2", "", " 3"}, ""},
      {{"3", "x", "1E+99", "2"}, "Answer 2 ('x') is not a number."},
      {{"1", "2", "3", "1E+99"}, "Answer 4 ('1E+99') is not a number."},
      {{"5,6", "x", "0", "0"}, "Answer 1 ('5,6') is not a number."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(saver_answers_fault(c.answers), c.fault) << c.answers[0];
  }
}

}  // namespace
}  // namespace quombel
