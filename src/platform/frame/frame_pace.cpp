/*
 * Paces frames by comparing a revision and a time with those note_frame_shown last stored, so that
 * call has to follow each frame shown.
 */
#include "platform/frame/frame_pace.h"

namespace quombel {

bool frame_wanted(const FramePace& pace, std::uint32_t revision, bool stale) {
  // Before the first frame shown_revision is empty, which differs from any revision, so a frame is
  // wanted.
  return stale || pace.shown_revision != revision;
}

bool frame_due(const FramePace& pace, std::uint32_t revision, bool stale, MonotonicTime now,
               Refresh refresh) {
  if (!frame_wanted(pace, revision, stale)) return false;
  return refresh == Refresh::at_once || now - pace.last_shown >= kFramePeriod;
}

std::optional<MonotonicTime> next_frame_due(const FramePace& pace, std::uint32_t revision,
                                            bool stale) {
  if (!frame_wanted(pace, revision, stale)) return std::nullopt;
  return pace.last_shown + kFramePeriod;
}

void note_frame_shown(FramePace& pace, std::uint32_t revision, MonotonicTime now) {
  pace.shown_revision = revision;
  pace.last_shown = now;
}

}  // namespace quombel
