/*
 * Pins the signal number for each Windows console control event: both interrupts give 2, close
 * gives 1, logoff and shutdown give 15, and an unlisted code such as 99 gives 0.
 */
#include "platform/win32/console_signals.h"

#include <gtest/gtest.h>

namespace quombel {
namespace {

TEST(ConsoleSignals, EachEndIsTheSignalTheLinuxProgramEndsOn) {
  EXPECT_EQ(signal_for_console_event(CTRL_C_EVENT), 2);
  EXPECT_EQ(signal_for_console_event(CTRL_BREAK_EVENT), 2);
  EXPECT_EQ(signal_for_console_event(CTRL_CLOSE_EVENT), 1);
  EXPECT_EQ(signal_for_console_event(CTRL_LOGOFF_EVENT), 15);
  EXPECT_EQ(signal_for_console_event(CTRL_SHUTDOWN_EVENT), 15);
  EXPECT_EQ(signal_for_console_event(99), 0);
}

}  // namespace
}  // namespace quombel
