#pragma once
// Everything the program needs from the operating system, behind one table of
// operations. Two backends fill it in: the desktop one (terminal, SDL window,
// keyboard, bell) and an in-memory one that tests drive. The services and the
// demonstration see only this header.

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

// What the display shows: 640 x 480 colour attributes (0 to 15), row by row,
// and a counter that the drawing raises whenever it changes them, so that the
// display can tell whether there is anything new to show. The display keeps
// the two pointers and reads through them on its own schedule, so what they
// point to must stay alive and in place from a true answer of open_display
// until close_display has returned (end_process closes the display too).
struct DisplaySource {
  const std::uint8_t* attributes = nullptr;
  const std::uint32_t* revision = nullptr;
  std::array<Rgb, 16> palette{};
};

using MonotonicTime = std::chrono::steady_clock::time_point;

class Platform {
 public:
  virtual ~Platform() = default;

  // Console facts, as they stand when the program starts.
  virtual bool stdin_is_console() = 0;
  virtual bool stdout_is_console() = 0;
  // Whether someone is there to answer at the console. Not when the picture
  // goes to a screen saver's window: the saver owns the keyboard, and a stop
  // then ends without waiting for a key.
  virtual bool console_attended() = 0;

  // The interrupt-key checking: read and turned off at start (the terminal
  // goes raw), set back to what was found at the end. Also watches the
  // termination signals from then on.
  virtual void take_console() = 0;
  virtual void restore_console() = 0;

  // The start-up text screen: blanked at start, given back blank at the end.
  // Both write nothing when standard output is not a terminal.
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

  // The keyboard queue. peek_key never waits: it gathers what the window and
  // the terminal have delivered and answers the first waiting press, leaving
  // it queued. wait_key blocks until a press is queued, the window is being
  // closed or a termination signal has come; it takes nothing.
  virtual std::optional<KeyPress> peek_key() = 0;
  virtual void pop_key() = 0;
  virtual void wait_key() = 0;
  virtual void discard_keys() = 0;

  // Requests from outside that end the program: the window's close button,
  // and SIGTERM, SIGHUP or SIGINT (the signal's number, 0 when none came).
  virtual bool close_requested() = 0;
  virtual int termination_signal() = 0;

  virtual void ring_bell() = 0;

  // Standard input when it is not the console: the next byte, waiting for it
  // (the window stays live meanwhile), or -1 at the end of the input or when
  // the window is being closed or a termination signal has come.
  virtual int read_stdin_byte() = 0;
  virtual void write_stdout(std::string_view bytes) = 0;
  virtual void write_stderr(std::string_view bytes) = 0;
  // The line a stop shows on the graphics screen, which the stop writes to
  // standard error itself once the console is back. Should the display be
  // lost before that (the stop waits for a key), the backend that ends the
  // process for it writes the line there first.
  virtual void keep_stop_line(std::string_view line) = 0;

  virtual TimeOfDay time_of_day() = 0;
  virtual MonotonicTime now() = 0;

  // Waits until deadline. wait_until ends early when a press is waiting
  // (taking nothing); pause_until does not. Both end early on a close
  // request or a termination signal.
  virtual void wait_until(MonotonicTime deadline) = 0;
  virtual void pause_until(MonotonicTime deadline) = 0;

  // Ends the process with this exit status. The in-memory backend throws
  // ProcessEnded instead, so that a test can observe it.
  [[noreturn]] virtual void end_process(int status) = 0;
};

}  // namespace quombel
