#pragma once
// When the picture is shown: at most once a frame period while it changes,
// or at once (before a wait for the user, who is to see what is asked).
// Every backend paces its frames by these.

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace quombel {

// About 60 frames a second, the pace of most displays.
inline constexpr std::chrono::microseconds kFramePeriod{16667};

enum class Refresh { when_due, at_once };

// What was last shown, and when.
struct FramePace {
  std::optional<std::uint32_t> shown_revision;  // none before the first frame
  MonotonicTime last_shown{};
};

// Whether there is anything to show: the picture is at another revision than
// the one last shown, or the display lost what it showed (stale).
bool frame_wanted(const FramePace& pace, std::uint32_t revision, bool stale);

// Whether a refresh of this kind at now shows a frame: one is wanted, and it
// is asked at once or a frame period has passed since the last was shown.
bool frame_due(const FramePace& pace, std::uint32_t revision, bool stale, MonotonicTime now,
               Refresh refresh);

// When a refresh when due next shows a frame: the end of the frame period,
// while one is wanted; nothing when all is shown.
std::optional<MonotonicTime> next_frame_due(const FramePace& pace, std::uint32_t revision,
                                            bool stale);

void note_frame_shown(FramePace& pace, std::uint32_t revision, MonotonicTime now);

}  // namespace quombel
