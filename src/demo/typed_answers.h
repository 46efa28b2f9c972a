#pragma once
// Answers given in advance, typed into the dialogue: a platform that hands out
// their keys (or, when standard input is not the console, their bytes) before
// anything the user types, and passes everything else to the platform below.
// Each answer is its characters and Enter, so the dialogue shows it, and
// rejects it, exactly as if the user had typed it.

#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace quombel {

class TypedAnswers : public Platform {
 public:
  TypedAnswers(Platform& below, const std::vector<std::string>& answers);

  bool stdin_is_console() override { return below_.stdin_is_console(); }
  bool stdout_is_console() override { return below_.stdout_is_console(); }
  bool console_attended() override { return below_.console_attended(); }
  void take_console() override { below_.take_console(); }
  void restore_console() override { below_.restore_console(); }
  void blank_text_screen() override { below_.blank_text_screen(); }
  void restore_text_screen() override { below_.restore_text_screen(); }
  bool open_display(const DisplaySource& source, std::string& reason) override {
    return below_.open_display(source, reason);
  }
  void close_display() override { below_.close_display(); }
  bool load_font(Font& font, std::string& reason) override {
    return below_.load_font(font, reason);
  }
  std::optional<KeyPress> peek_key() override;
  void pop_key() override;
  void wait_key() override;
  void discard_keys() override;
  bool close_requested() override { return below_.close_requested(); }
  int termination_signal() override { return below_.termination_signal(); }
  void ring_bell() override { below_.ring_bell(); }
  int read_stdin_byte() override;
  void write_stdout(std::string_view bytes) override { below_.write_stdout(bytes); }
  void write_stderr(std::string_view bytes) override { below_.write_stderr(bytes); }
  void keep_stop_line(std::string_view line) override { below_.keep_stop_line(line); }
  TimeOfDay time_of_day() override { return below_.time_of_day(); }
  MonotonicTime now() override { return below_.now(); }
  void wait_until(MonotonicTime deadline) override;
  void pause_until(MonotonicTime deadline) override { below_.pause_until(deadline); }
  void answer_accepted(std::string_view text) override { below_.answer_accepted(text); }
  [[noreturn]] void end_process(int status) override;

 private:
  // Keys go out as keys while standard input is the console, as bytes otherwise.
  bool typed_as_keys() { return below_.stdin_is_console(); }

  Platform& below_;
  std::deque<std::uint8_t> typed_;  // the characters not handed out yet
};

}  // namespace quombel
