/*
 * Round-trips four answers through the current user's registry. The settings key is deleted first,
 * so that each answer reads as absent, and again at the end.
 */
#include "platform/win32/saver/saver_settings.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace quombel {
namespace {

TEST(SaverSettings, TheAnswersWrittenAreReadBack) {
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
