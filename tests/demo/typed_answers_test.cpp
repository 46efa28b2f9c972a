#include "demo/typed_answers.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "demo/flow.h"
#include "platform/memory/memory_platform.h"
#include "support/screen_reader.h"
#include "support/services_rig.h"

namespace quombel {
namespace {

using testing::keys_of;

// One run of the demonstration on the in-memory platform, with or without
// answers typed in advance, up to its end or to the end of its script.
struct DemoRun {
  MemoryPlatform platform;
  std::unique_ptr<TypedAnswers> typed;
  std::unique_ptr<Services> services;
  int status = -1;
  bool script_ran_out = false;
  std::vector<DialogueAnswers> told;  // what the run reported of its dialogue

  explicit DemoRun(const std::vector<std::string>& answers) {
    platform.time = {9, 30, 15, 25};
    typed = std::make_unique<TypedAnswers>(platform, answers);
    services = std::make_unique<Services>(*typed);
  }
  // The user types slowly: each key comes on its own, once the program waits.
  void type_slowly(std::string_view text) {
    for (const KeyPress& press : keys_of(text)) platform.arrivals.push_back({press});
  }
  void go() {
    try {
      run_demo(*services, [this](const DialogueAnswers& dialogue) { told.push_back(dialogue); });
    } catch (const ProcessEnded& ended) {
      status = ended.status;
    } catch (const ScriptExhausted&) {
      script_ran_out = true;
    }
  }
  std::string row(int r) const { return testing::row_text(*services, r); }
};

void expect_same_screen(const DemoRun& given, const DemoRun& typed) {
  EXPECT_TRUE(given.services->screen.picture.pixels == typed.services->screen.picture.pixels)
      << "the picture differs";
  EXPECT_EQ(given.services->text.row, typed.services->text.row);
  EXPECT_EQ(given.services->text.column, typed.services->text.column);
  EXPECT_EQ(given.platform.bells, typed.platform.bells);
  EXPECT_EQ(given.services->numbers.random_state, typed.services->numbers.random_state);
  for (int r = 1; r <= 30; ++r) EXPECT_EQ(given.row(r), typed.row(r)) << "row " << r;
}

TEST(TypedAnswers, RejectedAcceptedAndMissingAnswersLookAsIfTyped) {
  // Not a number, too large, two accepted ones, one too long for its row;
  // the fourth answer is left to the user, who has not typed it yet.
  const std::string wide(70, '7');
  DemoRun given({"x1", "1E+99", "5", wide});
  given.go();
  DemoRun typed({});
  typed.type_slowly("x1\r1E+99\r5\r" + wide + "\r");
  typed.go();
  ASSERT_TRUE(given.script_ran_out) << "the fourth question waits for the user";
  ASSERT_TRUE(typed.script_ran_out);
  EXPECT_EQ(given.row(2), "Enter in a random number-->x1");
  EXPECT_EQ(given.row(4), "Redo from start");
  EXPECT_EQ(given.row(5), "Enter in a random number-->1E+99");
  EXPECT_EQ(given.row(7), "Overflow");
  EXPECT_EQ(given.row(8), "Redo from start");
  EXPECT_EQ(given.row(9), "Enter in a random number-->5");
  expect_same_screen(given, typed);
  EXPECT_TRUE(given.told.empty()) << "the dialogue is told only once it is done";
  EXPECT_TRUE(typed.told.empty());
}

TEST(TypedAnswers, TheRunIsToldEveryEntryAsTypedEitherWay) {
  // Speed 2000: the drawing waits, and the slow typist's last key comes then.
  const std::vector<std::string> answers = {"x1", "3", "1E+99", "&H1F", "2000", "-2.5E0"};
  DemoRun given(answers);
  given.platform.keys.push_back(KeyPress{'q', 0});  // after the answers: ends the drawing
  given.go();
  DemoRun typed({});
  typed.type_slowly("x1\r3\r1E+99\r&H1F\r2000\r-2.5E0\rq");
  typed.go();
  ASSERT_TRUE(given.script_ran_out) << "the closing screen waits for its key";
  ASSERT_TRUE(typed.script_ran_out);
  for (const DemoRun* run : {&given, &typed}) {
    ASSERT_EQ(run->told.size(), 1u);
    EXPECT_EQ(run->told[0].entries, answers) << "the rejected ones too, to be typed again";
    EXPECT_EQ(run->told[0].seed.seconds, 15);
    EXPECT_EQ(run->told[0].seed.hundredths, 25);
  }
}

TEST(TypedAnswers, TheUsersKeysComeAfterTheAnswers) {
  // Typed by the user before the dialogue asked: the key waits behind the
  // answers and ends the drawing at its first pass; a last key ends the run.
  DemoRun run({"1", "0", "0", "2.5"});
  run.platform.keys.push_back(KeyPress{'q', 0});
  run.type_slowly("z");
  run.go();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.row(14), "P.S. -Your command processed  1  commands!");
}

TEST(TypedAnswers, FromStandardInputTheAnswersComeFirstAsBytes) {
  DemoRun given({"abc", "3"});
  given.platform.answers_as_keys = false;
  given.platform.stdin_bytes = "0\r";
  given.go();
  DemoRun typed({});
  typed.platform.answers_as_keys = false;
  typed.platform.stdin_bytes = "abc\r3\r0\r";
  typed.go();
  // The input ends in the fourth answer: the error line, on the screen.
  EXPECT_EQ(given.status, 62);
  EXPECT_EQ(typed.status, 62);
  EXPECT_EQ(given.row(2), "Enter in a random number-->abc");
  expect_same_screen(given, typed);
  EXPECT_EQ(given.platform.stdout_text, typed.platform.stdout_text);
}

TEST(TypedAnswers, ABreakDiscardsWhatIsLeftOfTheAnswers) {
  // Ctrl+C typed by the user stops the program; the typed answers do not
  // outlive the discard of the break.
  DemoRun run({"1", "2"});
  run.platform.text_to_screen = false;
  run.platform.keys.push_back(KeyPress{3, 0});
  run.go();
  // The answers come first, then Ctrl+C in the third entry.
  EXPECT_EQ(run.status, 130);
  EXPECT_EQ(run.row(4), "(0=Fastest)Enter in the speed value-->");
}

}  // namespace
}  // namespace quombel
