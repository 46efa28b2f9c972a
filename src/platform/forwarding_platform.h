/*
 * Passes the Platform operations below to another Platform, held by reference, and returns what it
 * answers. The only state here is that reference, so whatever an operation changes is changed in
 * the platform below. A layer derives from the class, overrides some operations and reaches the
 * lower ones through below().
 */
#pragma once
// A platform over another that passes every operation to it, for a layer
// that changes a few of them (answers typed ahead, say) to override only
// those and leave the rest as the platform below has them.

#include <cstdlib>

#include "platform/platform.h"

namespace quombel {

class ForwardingPlatform : public Platform {
 public:
  // The platform below is not owned and has to outlive this object.
  explicit ForwardingPlatform(Platform& below) : below_(below) {}

  bool answers_come_as_keys() override { return below_.answers_come_as_keys(); }
  bool text_goes_to_screen() override { return below_.text_goes_to_screen(); }
  bool someone_can_answer() override { return below_.someone_can_answer(); }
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
  // Looking, removing and waiting are forwarded separately. A layer whose peek_key gives keys of
  // its own needs a matching pop_key, or the forwarded one acts on the keys below instead.
  std::optional<KeyPress> peek_key() override { return below_.peek_key(); }
  void pop_key() override { below_.pop_key(); }
  void wait_key() override { below_.wait_key(); }
  void discard_keys() override { below_.discard_keys(); }
  bool close_requested() override { return below_.close_requested(); }
  int termination_signal() override { return below_.termination_signal(); }
  void ring_bell() override { below_.ring_bell(); }
  int read_stdin_byte() override { return below_.read_stdin_byte(); }
  void write_stdout(std::string_view bytes) override { below_.write_stdout(bytes); }
  void write_stderr(std::string_view bytes) override { below_.write_stderr(bytes); }
  void keep_last_words(std::string_view line) override { below_.keep_last_words(line); }
  TimeOfDay time_of_day() override { return below_.time_of_day(); }
  MonotonicTime now() override { return below_.now(); }
  void wait_until(MonotonicTime deadline) override { below_.wait_until(deadline); }
  void pause_until(MonotonicTime deadline) override { below_.pause_until(deadline); }
  // Returning from a [[noreturn]] function is undefined behaviour, so the abort closes the path on
  // which the lower call comes back.
  [[noreturn]] void end_process(int status) override {
    below_.end_process(status);
    std::abort();  // a backend's end_process never returns
  }

 protected:
  Platform& below() { return below_; }

 private:
  Platform& below_;
};

}  // namespace quombel
