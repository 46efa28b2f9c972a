#pragma once
// Everything the program needs from the operating system, behind one table of
// operations that each backend fills in (the desktop's, Windows', the web
// page's and the in-memory one the tests drive; platform/README.md maps
// them). The services and the demonstration see only this header and the
// seam's few beside it.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quombel {

// One key press as a PC keyboard reports it: a character code, or 0 and a
// scan code for an extended key. The pair (0, 0) is Ctrl+Break.
struct KeyPress {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// Local time of day, to hundredths of a second.
struct TimeOfDay {
  int hours = 0;       // 0 to 23
  int minutes = 0;     // 0 to 59
  int seconds = 0;     // 0 to 59
  int hundredths = 0;  // 0 to 99
};

// An 8 x 16 bitmap font in code page 437 order: glyphs[code][row], the
// leftmost pixel in the most significant bit.
struct Font {
  std::array<std::array<std::uint8_t, 16>, 256> glyphs{};
};

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 480;
// The picture's rows carry their stamps in groups of this many, a text
// cell's height: a stamp for each row would cost a drawn line a store for
// each row it crosses.
inline constexpr int kRowsPerStamp = 16;
inline constexpr int kRowStamps = kPictureHeight / kRowsPerStamp;
static_assert(kPictureHeight % kRowsPerStamp == 0);

// What the display shows: 640 x 480 colour attributes (0 to 15), row by row,
// and a counter that the drawing raises whenever it changes them, so that the
// display can tell whether there is anything new to show; and, for each
// group of kRowsPerStamp rows, the counter's value when the drawing last
// wrote any of them (none: every row is compared), so that a frame compares
// only the rows whose stamp moved since it last looked. The display keeps the pointers and reads
// through them on its own schedule, so what they point to must stay alive and in place from a true
// answer of open_display until close_display has returned (end_process closes the display too).
struct DisplaySource {
  const std::uint8_t* attributes = nullptr;
  const std::uint32_t* revision = nullptr;
  std::array<Rgb, 16> palette{};
  const std::uint32_t* row_stamps = nullptr;  // kRowStamps of them: row y's is y / kRowsPerStamp
};

using MonotonicTime = std::chrono::steady_clock::time_point;

class Platform {
 public:
  virtual ~Platform() = default;

  // How the run meets its user, fixed from the start; the stop service reads
  // all three as it starts.
  // Whether the dialogue's answers and the waits for a key come as key
  // presses (peek_key and its kin) rather than as bytes of standard input
  // (read_stdin_byte, then the only source): true where standard input is the
  // console (a terminal, Windows' console, the page's keys) and for a screen
  // saver, which reads no standard input and whose answers are typed ahead.
  virtual bool answers_come_as_keys() = 0;
  // Whether the program's text (a stop's message and its key prompt) is
  // shown on the graphics screen once it is up, rather than written to
  // standard output (where it goes before then either way): true where
  // standard output is the console and for a screen saver, whose output no
  // one reads.
  virtual bool text_goes_to_screen() = 0;
  // Whether someone is there to answer a wait for a key: not for a screen
  // saver, whose keyboard is the saver's; a stop then ends without the wait.
  virtual bool someone_can_answer() = 0;

  // The interrupt-key checking: read and turned off at start (a terminal goes
  // raw), set back to what was found at the end. Also watches the termination
  // signals (Windows' console events in their place) from then on.
  virtual void take_console() = 0;
  virtual void restore_console() = 0;

  // The start-up text screen: blanked at start, given back blank at the end.
  // Both write nothing where standard output is not a terminal, or where
  // there is no text screen (Windows, the page).
  virtual void blank_text_screen() = 0;
  virtual void restore_text_screen() = 0;

  // The drawing surface. open_display answers false, with a one-line reason
  // for the user, when the picture cannot be shown; nothing has changed then.
  // From a true answer on, the display shows source on its own schedule:
  // about 60 times a second while the revision moves, and at once before
  // any wait for a key or a byte of standard input.
  virtual bool open_display(const DisplaySource& source, std::string& reason) = 0;
  virtual void close_display() = 0;

  // The 8 x 16 font; false with a reason when it cannot be found or read.
  virtual bool load_font(Font& font, std::string& reason) = 0;

  // The keyboard queue. peek_key never waits: it gathers what the window (and
  // a terminal) have delivered and answers the first waiting press, leaving
  // it queued. wait_key blocks until a press is queued, the window is being
  // closed or a termination signal has come; it takes nothing.
  virtual std::optional<KeyPress> peek_key() = 0;
  virtual void pop_key() = 0;
  virtual void wait_key() = 0;
  virtual void discard_keys() = 0;

  // Requests from outside that end the program: the window's close button,
  // and SIGTERM, SIGHUP or SIGINT (the signal's number, 0 when none came;
  // Windows' console events come as the same numbers).
  virtual bool close_requested() = 0;
  virtual int termination_signal() = 0;

  virtual void ring_bell() = 0;

  // Standard input where the answers do not come as keys: the next byte, waiting for it
  // (the window stays live meanwhile), or -1 at the end of the input or when
  // the window is being closed or a termination signal has come.
  virtual int read_stdin_byte() = 0;
  virtual void write_stdout(std::string_view bytes) = 0;
  virtual void write_stderr(std::string_view bytes) = 0;
  // The last words before the display goes: the line a stop has shown on the
  // graphics screen, which the stop writes to standard error itself once the
  // console is back. A backend whose display can be lost under the program
  // before then (the desktop's X or Wayland connection, while the stop waits
  // for a key) keeps the last line given and, as it ends the process for the
  // loss, writes it to standard error ahead of its own line about the loss;
  // one whose display cannot be lost keeps nothing, as here.
  virtual void keep_last_words(std::string_view line) { (void)line; }

  virtual TimeOfDay time_of_day() = 0;
  virtual MonotonicTime now() = 0;

  // Waits until deadline. wait_until ends early when a press is waiting
  // (taking nothing); pause_until does not. Both end early on a close
  // request or a termination signal.
  virtual void wait_until(MonotonicTime deadline) = 0;
  virtual void pause_until(MonotonicTime deadline) = 0;

  // Ends the process with this exit status (the page: the program). The
  // in-memory backend throws ProcessEnded instead, so that a test can observe it.
  [[noreturn]] virtual void end_process(int status) = 0;
};

}  // namespace quombel
