#pragma once
// The in-memory platform that tests drive: scripted presses and input bytes, a
// settable time of day, a virtual clock, captured output, a bell counter and
// an end of the process that throws ProcessEnded.

#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace quombel {

struct ProcessEnded {
  int status = 0;
};

// Thrown when the program waits for something the script will never give.
struct ScriptExhausted {
  std::string what;
};

class MemoryPlatform : public Platform {
 public:
  MemoryPlatform();

  // The script.
  bool answers_as_keys = true;
  bool text_to_screen = true;
  bool someone_answers = true;
  bool display_available = true;
  std::deque<KeyPress> keys;  // typed already
  std::deque<std::vector<KeyPress>>
      arrivals;             // each wait with no key waiting brings the next batch
  std::string stdin_bytes;  // standard input when it is not the console
  TimeOfDay time;
  bool close_request = false;
  int signal_number = 0;

  // What the program did.
  std::string stdout_text;
  std::string stderr_text;
  std::string last_words;
  int bells = 0;
  int blank_count = 0;
  int restore_text_count = 0;
  bool console_taken = false;
  bool console_restored = false;
  bool display_open = false;
  bool display_closed = false;
  int key_waits = 0;
  int discards = 0;
  std::chrono::nanoseconds waited{0};  // virtual time spent in wait_until and pause_until
  MonotonicTime clock;                 // the virtual monotonic clock
  std::vector<std::string> log;        // the console, screen and process steps, in order
  DisplaySource source;

  // Platform.
  bool answers_come_as_keys() override { return answers_as_keys; }
  bool text_goes_to_screen() override { return text_to_screen; }
  bool someone_can_answer() override { return someone_answers; }
  void take_console() override;
  void restore_console() override;
  void blank_text_screen() override;
  void restore_text_screen() override;
  bool open_display(const DisplaySource& source, std::string& reason) override;
  void close_display() override;
  bool load_font(Font& font, std::string& reason) override;
  std::optional<KeyPress> peek_key() override;
  void pop_key() override;
  void wait_key() override;
  void discard_keys() override;
  bool close_requested() override { return close_request; }
  int termination_signal() override { return signal_number; }
  void ring_bell() override { ++bells; }
  int read_stdin_byte() override;
  void write_stdout(std::string_view bytes) override { stdout_text.append(bytes); }
  void write_stderr(std::string_view bytes) override { stderr_text.append(bytes); }
  void keep_last_words(std::string_view line) override { last_words = line; }
  TimeOfDay time_of_day() override { return time; }
  MonotonicTime now() override { return clock; }
  void wait_until(MonotonicTime deadline) override;
  void pause_until(MonotonicTime deadline) override;
  [[noreturn]] void end_process(int status) override;

 private:
  // Delivers the next batch of arrivals; false when there is none.
  bool deliver_arrival();
  std::size_t stdin_position_ = 0;
};

// The font load_font gives: made here rather than read from the system, so
// that the tests need no installed font. The space is blank; every other
// glyph has ink and differs from all the others, so a wrong code shows.
const Font& test_font();

}  // namespace quombel
