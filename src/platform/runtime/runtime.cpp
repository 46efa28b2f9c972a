#include "platform/runtime/runtime.h"

#include <algorithm>

namespace quombel {

namespace {

void gather(Runtime& runtime, MonotonicTime time) {
  runtime.last_gather = time;
  runtime.hooks->gather_input(time, runtime.keys);
  if (runtime.ways.saver) runtime.keys.clear();
}

void gather_unless_fresh(Runtime& runtime) {
  const MonotonicTime time = run_clock(runtime);
  if (time - runtime.last_gather >= runtime.ways.fresh_for) gather(runtime, time);
}

// After a block: gathers when something may have come.
void take_what_woke(Runtime& runtime, Woke woke) {
  if (woke == Woke::went_by) return;
  if (woke == Woke::time_ran_out && !runtime.ways.yields_in_loop) return;
  const MonotonicTime time = run_clock(runtime);
  if (runtime.ways.yields_in_loop) runtime.last_yield = time - runtime.ahead;
  if (woke == Woke::found_nothing) {
    runtime.last_gather = time;
  } else if (woke == Woke::something_came) {
    gather(runtime, time);
  }
}

// Whether a wait to what.deadline can go by on the run's clock alone: timed,
// not the user's, ending before the next frame is due and within how far
// the run may be ahead.
bool goes_by(const Runtime& runtime, const Block& what, std::optional<MonotonicTime> frame) {
  if (!what.deadline || what.for_user) return false;
  if (what.kind != BlockKind::key && what.kind != BlockKind::pause) return false;
  if (frame && *frame <= *what.deadline) return false;
  return runtime.ahead + (*what.deadline - what.time) <= runtime.ways.runs_ahead;
}

// Lets the system run until what.deadline on the run's clock (what.time is
// the run's): as the system's clock is behind, it runs until it has caught
// up, and the run is as far ahead after as the system did not run.
Woke let_system_run(Runtime& runtime, Block what) {
  const std::chrono::nanoseconds ahead = runtime.ahead;
  if (ahead == std::chrono::nanoseconds::zero()) return runtime.hooks->block(what);
  // At least until the system's clock reaches the run's (a frame already
  // due is shown then).
  if (what.deadline) what.deadline = std::max(*what.deadline, what.time);
  what.time -= ahead;
  const Woke woke = runtime.hooks->block(what);
  const std::chrono::nanoseconds ran = runtime.hooks->read_clock() - what.time;
  runtime.ahead = std::max(ahead - ran, std::chrono::nanoseconds::zero());
  return woke;
}

// Brings the picture up to date and blocks: a timed wait at the frame pace,
// which then also ends when a changed picture is next due to be shown. A
// frame is shown only once the system's clock has caught up with the run's.
Woke block(Runtime& runtime, Block what, Refresh refresh) {
  if (runtime.ahead == std::chrono::nanoseconds::zero()) {
    runtime.hooks->present_frame(what.time, refresh);
  }
  const std::optional<MonotonicTime> frame = runtime.hooks->next_frame();
  if (goes_by(runtime, what, frame)) {
    runtime.ahead += *what.deadline - what.time;
    return Woke::went_by;
  }
  what.deadline = earlier(what.deadline, frame);
  return let_system_run(runtime, what);
}

void yield_to_system(Runtime& runtime, MonotonicTime time) {
  // A frame is shown at its time on the system's clock, which catches up first.
  if (runtime.ahead > std::chrono::nanoseconds::zero()) {
    let_system_run(runtime, Block{time, time, BlockKind::frame_yield, false});
    time = run_clock(runtime);
  }
  runtime.hooks->present_frame(time, Refresh::at_once);
  take_what_woke(runtime,
                 let_system_run(runtime, Block{time, time, BlockKind::frame_yield, false}));
}

// What the main loop calls on every pass (peek_key, and a byte read ahead
// handed out): the clock is left unread while the picture stays as the last
// call saw it, up to kPeeksPerClockReading calls in a row.
void gather_in_loop(Runtime& runtime) {
  if (runtime.revision != nullptr) {
    const bool unchanged = *runtime.revision == runtime.peeked_revision;
    runtime.peeked_revision = *runtime.revision;
    if (unchanged && ++runtime.peeks_unread < kPeeksPerClockReading) return;
  }
  runtime.peeks_unread = 0;
  const MonotonicTime time = run_clock(runtime);
  if (runtime.ways.yields_in_loop && time - runtime.ahead - runtime.last_yield >= kFramePeriod) {
    yield_to_system(runtime, time);
    return;
  }
  if (time - runtime.last_gather < kGatherPeriod) return;
  gather(runtime, time);
  if (!runtime.ways.yields_in_loop) runtime.hooks->present_frame(time, Refresh::when_due);
}

// Waits to the deadline (none: for ever), ending early on a press when keys end it.
void wait_for(Runtime& runtime, std::optional<MonotonicTime> deadline, BlockKind kind) {
  const Refresh refresh = deadline ? Refresh::when_due : Refresh::at_once;
  gather_unless_fresh(runtime);
  for (bool goes_on = false;; goes_on = true) {
    if (kind == BlockKind::key && !runtime.keys.empty()) return;
    if (runtime.hooks->outside_request()) return;
    const MonotonicTime time = run_clock(runtime);
    if (deadline && time >= *deadline) return;
    take_what_woke(runtime,
                   block(runtime, Block{deadline, time, kind, goes_on, !deadline}, refresh));
  }
}

}  // namespace

MonotonicTime run_clock(Runtime& runtime) {
  return runtime.hooks->read_clock() + runtime.ahead;
}

std::optional<MonotonicTime> earlier(std::optional<MonotonicTime> a,
                                     std::optional<MonotonicTime> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

std::optional<KeyPress> peek_key(Runtime& runtime) {
  gather_in_loop(runtime);
  if (runtime.keys.empty()) return std::nullopt;
  return runtime.keys.front();
}

void pop_key(Runtime& runtime) {
  if (!runtime.keys.empty()) runtime.keys.pop_front();
}

void discard_keys(Runtime& runtime) {
  gather(runtime, run_clock(runtime));  // what has been typed already goes too
  runtime.keys.clear();
}

void wait_key(Runtime& runtime) {
  wait_for(runtime, std::nullopt, BlockKind::key);
}

void wait_until(Runtime& runtime, MonotonicTime deadline) {
  wait_for(runtime, deadline, BlockKind::key);
}

void pause_until(Runtime& runtime, MonotonicTime deadline) {
  wait_for(runtime, deadline, BlockKind::pause);
}

int read_stdin_byte(Runtime& runtime) {
  for (Woke woke = Woke::time_ran_out;;) {
    const int byte = runtime.hooks->stdin_byte_ahead();
    if (byte >= 0) {
      // Bytes read ahead count for nothing once the program is to end.
      gather_in_loop(runtime);
      return runtime.hooks->outside_request() ? -1 : byte;
    }
    if (byte == -2) return -1;
    if (woke == Woke::something_came) {
      gather(runtime, run_clock(runtime));
    } else {
      gather_unless_fresh(runtime);
    }
    if (runtime.hooks->outside_request()) return -1;
    if (runtime.hooks->read_stdin_ahead()) continue;
    woke = block(runtime,
                 Block{std::nullopt, run_clock(runtime), BlockKind::standard_input, false, true},
                 Refresh::at_once);
    if (woke == Woke::found_nothing) runtime.last_gather = run_clock(runtime);
  }
}

}  // namespace quombel
