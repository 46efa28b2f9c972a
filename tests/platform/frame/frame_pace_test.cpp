/*
 * Checks the decision whether to show a frame now and, if not, when. One pace is told that
 * revision 7 was shown at a given moment, and the cases then vary the revision, the stale flag,
 * the time and the kind of refresh against that state.
 */
#include "platform/frame/frame_pace.h"

#include <gtest/gtest.h>

namespace quombel {
namespace {

using std::chrono::milliseconds;

TEST(FramePace, AFrameIsDueWhenThePictureChangedAndItsPeriodIsOverOrAtOnce) {
  const MonotonicTime shown = MonotonicTime{} + std::chrono::hours(1);
  FramePace pace;
  // A fresh pace wants a frame even at revision 0, with nothing stale and no hurry.
  EXPECT_TRUE(frame_due(pace, 0, false, shown, Refresh::when_due)) << "the first frame";
  note_frame_shown(pace, 7, shown);
  struct Case {
    const char* name;
    std::uint32_t revision;
    bool stale;
    MonotonicTime now;
    Refresh refresh;
    bool due;
  };
  const Case cases[] = {
      {"all shown", 7, false, shown + milliseconds(100), Refresh::at_once, false},
      {"changed, too soon", 8, false, shown + milliseconds(16), Refresh::when_due, false},
      {"changed, its period over", 8, false, shown + kFramePeriod, Refresh::when_due, true},
      {"changed, at once", 8, false, shown + milliseconds(1), Refresh::at_once, true},
      {"lost by the display", 7, true, shown + milliseconds(1), Refresh::at_once, true},
      {"lost, too soon", 7, true, shown + milliseconds(1), Refresh::when_due, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frame_due(pace, c.revision, c.stale, c.now, c.refresh), c.due) << c.name;
    // The current time is not passed in: while a frame is wanted the answer stays one period after
    // the last one shown, even if that has gone by.
    const std::optional<MonotonicTime> next = next_frame_due(pace, c.revision, c.stale);
    EXPECT_EQ(next, frame_wanted(pace, c.revision, c.stale) ? std::optional(shown + kFramePeriod)
                                                            : std::nullopt)
        << c.name;
  }
  EXPECT_EQ(next_frame_due(pace, 8, false), shown + kFramePeriod);
  EXPECT_EQ(next_frame_due(pace, 7, false), std::nullopt);
}

}  // namespace
}  // namespace quombel
