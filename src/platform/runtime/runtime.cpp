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
  const MonotonicTime time = runtime.hooks->read_clock();
  if (time - runtime.last_gather >= runtime.ways.fresh_for) gather(runtime, time);
}

// After a block: gathers when something may have come.
void take_what_woke(Runtime& runtime, Woke woke) {
  if (woke == Woke::time_ran_out && !runtime.ways.yields_in_loop) return;
  const MonotonicTime time = runtime.hooks->read_clock();
  if (runtime.ways.yields_in_loop) runtime.last_yield = time;
  if (woke == Woke::found_nothing) {
    runtime.last_gather = time;
  } else if (woke == Woke::something_came) {
    gather(runtime, time);
  }
}

// Brings the picture up to date and blocks: a timed wait at the frame pace,
// which then also ends when a changed picture is next due to be shown.
Woke block(Runtime& runtime, Block what, Refresh refresh) {
  runtime.hooks->present_frame(what.time, refresh);
  what.deadline = earlier(what.deadline, runtime.hooks->next_frame());
  return runtime.hooks->block(what);
}

void yield_to_system(Runtime& runtime, MonotonicTime time) {
  runtime.hooks->present_frame(time, Refresh::at_once);
  take_what_woke(runtime, runtime.hooks->block(Block{time, time, BlockKind::frame_yield, false}));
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
  const MonotonicTime time = runtime.hooks->read_clock();
  if (runtime.ways.yields_in_loop && time - runtime.last_yield >= kFramePeriod) {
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
    const MonotonicTime time = runtime.hooks->read_clock();
    if (deadline && time >= *deadline) return;
    take_what_woke(runtime,
                   block(runtime, Block{deadline, time, kind, goes_on, !deadline}, refresh));
  }
}

}  // namespace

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
  gather(runtime, runtime.hooks->read_clock());  // what has been typed already goes too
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
      gather(runtime, runtime.hooks->read_clock());
    } else {
      gather_unless_fresh(runtime);
    }
    if (runtime.hooks->outside_request()) return -1;
    if (runtime.hooks->read_stdin_ahead()) continue;
    woke = block(
        runtime,
        Block{std::nullopt, runtime.hooks->read_clock(), BlockKind::standard_input, false, true},
        Refresh::at_once);
    if (woke == Woke::found_nothing) runtime.last_gather = runtime.hooks->read_clock();
  }
}

}  // namespace quombel
