/*
 * Checks how a screen saver's start words are sorted into run, preview, settings or none, with the
 * window number that may go with them. Words meant for the program itself give none without a
 * complaint, while malformed saver words give a complaint.
 */
#include "platform/win32/saver/saver_command.h"

#include <gtest/gtest.h>

namespace quombel {
namespace {

TEST(SaverCommand, ReadsTheWordsWindowsStartsAScreenSaverWith) {
  struct Case {
    std::vector<std::string> words;
    // Decides the case with no words: settings when true, none when false.
    bool named_scr;
    SaverAction action;
    std::uintptr_t window;
  };
  const Case cases[] = {
      {{"/s"}, true, SaverAction::run, 0},
      {{"/S"}, false, SaverAction::run, 0},
      {{"-s"}, true, SaverAction::run, 0},
      {{"/p", "1234"}, true, SaverAction::preview, 1234},
      {{"/P:987"}, true, SaverAction::preview, 987},
      {{"/c"}, true, SaverAction::settings, 0},
      {{"/c:4321"}, true, SaverAction::settings, 4321},
      {{"/c", "55"}, true, SaverAction::settings, 55},
      {{}, true, SaverAction::settings, 0},
      // Not a screen saver's: the program's own options, or nothing at all.
      {{}, false, SaverAction::none, 0},
      {{"--answers=1,2,3,4"}, true, SaverAction::none, 0},
      {{"-a", "1"}, false, SaverAction::none, 0},
      {{"/sx"}, true, SaverAction::none, 0},
  };
  for (const Case& c : cases) {
    const std::string label = c.words.empty() ? "(none)" : c.words[0];
    const SaverCommand command = read_saver_command(c.words, c.named_scr);
    EXPECT_EQ(command.action, c.action) << label;
    EXPECT_EQ(command.window, c.window) << label;
    EXPECT_EQ(command.complaint, "") << label;
  }
}

TEST(SaverCommand, RefusesWhatNoScreenSaverIsGiven) {
  // /p needs one window number other than 0, so a missing, non-numeric, zero or doubled one is
  // refused. /c may stand bare but not end in a colon, and /s takes nothing after it.
  const std::vector<std::string> refused[] = {{"/p"},  {"/p", "window"}, {"/p:0"}, {"/p", "1", "2"},
                                              {"/c:"}, {"/s", "1"},      {"/s:1"}};
  for (const auto& words : refused) {
    EXPECT_NE(read_saver_command(words, true).complaint, "") << words[0];
  }
}

}  // namespace
}  // namespace quombel
