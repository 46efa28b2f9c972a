/*
 * Checks three separate pieces of the Windows build: the preview picture's rectangle, the signal
 * number for a console event, and the saver's answers kept in the registry.
 */
#include "platform/win32/window.h"

#include <gtest/gtest.h>

#include "platform/win32/console_signals.h"
#include "platform/win32/saver/saver_settings.h"

namespace quombel {
namespace {

TEST(PreviewRect, FitsThePicturesShapeCentred) {
  // The picture keeps 4 to 3: at height 112 the width is 112 * 4 / 3 = 149 rounded down, and the
  // left margin is (152 - 149) / 2 = 1.
  EXPECT_EQ(preview_rect(152, 112), (ScreenRect{1, 0, 149, 112}));
  EXPECT_EQ(preview_rect(320, 100), (ScreenRect{93, 0, 133, 100}));
  EXPECT_EQ(preview_rect(640, 480), (ScreenRect{0, 0, 640, 480}));
  // An empty area still gives one pixel each way.
  EXPECT_EQ(preview_rect(0, 0), (ScreenRect{0, 0, 1, 1}));
}

TEST(ConsoleSignals, EachEndIsTheSignalTheLinuxProgramEndsOn) {
  EXPECT_EQ(signal_for_console_event(CTRL_C_EVENT), 2);
  EXPECT_EQ(signal_for_console_event(CTRL_BREAK_EVENT), 2);
  EXPECT_EQ(signal_for_console_event(CTRL_CLOSE_EVENT), 1);
  EXPECT_EQ(signal_for_console_event(CTRL_LOGOFF_EVENT), 15);
  EXPECT_EQ(signal_for_console_event(CTRL_SHUTDOWN_EVENT), 15);
  EXPECT_EQ(signal_for_console_event(99), 0);
}

TEST(SaverSettings, TheAnswersWrittenAreReadBack) {
  // The answers live in the current user's registry, so the key is deleted first to start with
  // none, and again at the end.
  RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey.data());
  for (const auto& answer : read_saver_answers()) EXPECT_FALSE(answer.has_value());
  ASSERT_TRUE(write_saver_answers({"0.5", "15", "100", "-3"}));
  const auto read = read_saver_answers();
  EXPECT_EQ(read[0], "0.5");
  EXPECT_EQ(read[1], "15");
  EXPECT_EQ(read[2], "100");
  EXPECT_EQ(read[3], "-3");
  RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey.data());
}

}  // namespace
}  // namespace quombel
