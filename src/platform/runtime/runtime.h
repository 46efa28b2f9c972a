#pragma once
// The seam's key queue and waits, written once for every backend: a backend
// keeps one Runtime, answers its RuntimeHooks with its system's calls, and
// hands peek_key, pop_key, wait_key, discard_keys, wait_until, pause_until
// and read_stdin_byte to the functions here.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/frame/frame_pace.h"
#include "platform/platform.h"

namespace quombel {

// The main loop's calls gather what has come at most once in this period;
// the waits and discard_keys gather every time.
inline constexpr std::chrono::milliseconds kGatherPeriod{1};
// Reading the clock costs about half as much as a quiet pass of the main
// loop, so those calls skip it while the picture stays as it was: up to this
// many in a row, each after a pass that drew nothing, go by on the last
// reading, and a call after a pass that drew anything reads it at once. The
// passes that draw nothing are the cheap ones (the dearest, a circle whose
// every point misses, takes well under a millisecond), so the gathering
// stays near its period.
inline constexpr int kPeeksPerClockReading = 32;

// What a block waits for besides its deadline.
enum class BlockKind {
  frame_yield,     // none: the system runs for a moment (see RuntimeWays::yields_in_loop)
  pause,           // nothing: keys do not end it
  key,             // a key press, which ends it
  standard_input,  // a byte of standard input, or a key
};

struct Block {
  std::optional<MonotonicTime> deadline;  // none: until something may have come
  MonotonicTime time;                     // the system's clock as the runtime last read it
  BlockKind kind = BlockKind::pause;
  bool goes_on = false;  // not the first block of this wait
  // A wait with no end of its own (the deadline may still be the next
  // frame's): the user is waited for, and is to see what is asked.
  bool for_user = false;
};

enum class Woke {
  something_came,  // something may have come: the runtime gathers
  time_ran_out,    // only the time ran out; nothing was looked at
  found_nothing,   // the time ran out with the system's queue seen empty: as good as a gathering
  went_by,         // the wait went by on the run's clock alone: the system did not run
};

// The system's side of the waits.
class RuntimeHooks {
 public:
  virtual ~RuntimeHooks() = default;
  // The system's clock (the run's is ahead of it by Runtime::ahead).
  virtual MonotonicTime read_clock() = 0;
  // Takes in what the system has delivered, without waiting: presses onto keys.
  virtual void gather_input(MonotonicTime now, std::deque<KeyPress>& keys) = 0;
  // Shows the picture as the frame pace (frame/frame_pace.h) says.
  virtual void present_frame(MonotonicTime now, Refresh refresh) = 0;
  // When a changed picture is next due to be shown; none when all is shown.
  virtual std::optional<MonotonicTime> next_frame() = 0;
  // Waits until the block's deadline, or until something may have come.
  virtual Woke block(const Block& block) = 0;
  // The window's close or a termination signal, which ends every wait.
  virtual bool outside_request() = 0;
  // Standard input read ahead: the next byte, -1 when none is at hand yet,
  // -2 at its end; and reading more of it when some is there, without
  // waiting (false when none was).
  virtual int stdin_byte_ahead() { return -2; }
  virtual bool read_stdin_ahead() { return false; }
};

// How a backend's waits differ, as choices.
struct RuntimeWays {
  bool saver = false;  // keys are dropped: they are the screen saver's, not the program's
  // A wait starts without gathering when the last gathering is younger than
  // this: where each look at the system costs (Windows under Wine).
  std::chrono::nanoseconds fresh_for{0};
  // The main loop's calls let the system run once a frame (a block of kind
  // frame_yield), and the picture is shown then and only then: the page's.
  bool yields_in_loop = false;
  // How far the run's clock may go ahead of the system's: a timed wait that
  // ends before the next frame is due goes by on the run's clock alone,
  // without letting the system run, where nothing can come in meanwhile (the
  // page's keys arrive only while it runs) and each turn costs. The next
  // block that lets the system run lasts until the system's clock has caught
  // up, and a frame is shown only then, at its own time.
  std::chrono::nanoseconds runs_ahead{0};
};

struct Runtime {
  RuntimeHooks* hooks = nullptr;
  RuntimeWays ways;
  // The picture's revision (DisplaySource) while a display shows it, for the
  // clock skip; none otherwise. The backend sets it as the display opens and closes.
  const std::uint32_t* revision = nullptr;
  std::deque<KeyPress> keys;
  std::chrono::nanoseconds ahead{0};  // the run's clock past the system's
  MonotonicTime last_gather{};
  MonotonicTime last_yield{};  // on the system's clock
  std::uint32_t peeked_revision = 0;
  int peeks_unread = 0;
};

// The clock the run goes by: the system's, plus how far the run is ahead of it.
MonotonicTime run_clock(Runtime& runtime);

// Never waits: gathers when due (at most once a kGatherPeriod, after the
// clock skip) and answers the first press, leaving it queued. Shows a
// changed picture when a frame is due, or yields once a frame.
std::optional<KeyPress> peek_key(Runtime& runtime);
void pop_key(Runtime& runtime);
// Gathers, then drops every press queued.
void discard_keys(Runtime& runtime);

// Blocks until a press is queued or an outside request; takes nothing. The
// picture is shown at once first.
void wait_key(Runtime& runtime);
// Until deadline, the picture shown at the frame pace; wait_until ends early
// on a queued press, pause_until does not. Both end on an outside request.
void wait_until(Runtime& runtime, MonotonicTime deadline);
void pause_until(Runtime& runtime, MonotonicTime deadline);

// The earlier of two deadlines; none stands for no end.
std::optional<MonotonicTime> earlier(std::optional<MonotonicTime> a,
                                     std::optional<MonotonicTime> b);

// The next byte of standard input, waiting for it with the picture shown;
// -1 at its end or on an outside request, even with bytes read ahead.
int read_stdin_byte(Runtime& runtime);

}  // namespace quombel
