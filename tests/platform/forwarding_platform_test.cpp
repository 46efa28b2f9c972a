/*
 * Checks that a platform laid over another passes its operations on unchanged, arguments going
 * down and answers coming back. The platform below is a recorder that writes down a call's name
 * and argument and gives a fixed answer. The test walks a table of calls made on the upper
 * platform and compares the recorder's log with the single entry expected after each. Ending the
 * process is tried last and apart, since it shows as an exception and not as a log entry.
 */
#include "platform/forwarding_platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quombel {
namespace {

// Notes each operation it is asked for, with its argument, so that a call
// passed on to the wrong operation, or with another argument, shows.
struct CallLog : Platform {
  // Emptied by the test before each call, so the whole log can be compared with one entry: a call
  // passed on twice, or not at all, shows as well.
  std::vector<std::string> calls;
  void note(std::string call) { calls.push_back(std::move(call)); }

  // The comma runs note first and then yields the answer. Answers such as true, 15 and 'b' differ
  // from false and zero, so a forwarder that makes the call but drops its result is caught too.
  bool answers_come_as_keys() override { return note("answers_come_as_keys"), true; }
  bool text_goes_to_screen() override { return note("text_goes_to_screen"), true; }
  bool someone_can_answer() override { return note("someone_can_answer"), true; }
  void take_console() override { note("take_console"); }
  void restore_console() override { note("restore_console"); }
  void blank_text_screen() override { note("blank_text_screen"); }
  void restore_text_screen() override { note("restore_text_screen"); }
  bool open_display(const DisplaySource& source, std::string& reason) override {
    // One field deep inside the source stands for all of it: red 42 and the reason "why" give
    // "open_display 42 why".
    note("open_display " + std::to_string(source.palette[1].red) + " " + reason);
    return true;
  }
  void close_display() override { note("close_display"); }
  bool load_font(Font& font, std::string& reason) override {
    note("load_font " + std::to_string(font.glyphs[1][2]) + " " + reason);
    return true;
  }
  std::optional<KeyPress> peek_key() override { return note("peek_key"), KeyPress{'p', 0}; }
  void pop_key() override { note("pop_key"); }
  void wait_key() override { note("wait_key"); }
  void discard_keys() override { note("discard_keys"); }
  bool close_requested() override { return note("close_requested"), true; }
  int termination_signal() override { return note("termination_signal"), 15; }
  void ring_bell() override { note("ring_bell"); }
  int read_stdin_byte() override { return note("read_stdin_byte"), 'b'; }
  void write_stdout(std::string_view bytes) override { note("write_stdout " + std::string(bytes)); }
  void write_stderr(std::string_view bytes) override { note("write_stderr " + std::string(bytes)); }
  void keep_last_words(std::string_view line) override {
    note("keep_last_words " + std::string(line));
  }
  TimeOfDay time_of_day() override { return note("time_of_day"), TimeOfDay{1, 2, 3, 4}; }
  MonotonicTime now() override { return note("now"), MonotonicTime{std::chrono::seconds(7)}; }
  void wait_until(MonotonicTime deadline) override {
    // The count is in the clock's own ticks, so the test's 5 nanoseconds read as 5 only while the
    // clock ticks in nanoseconds.
    note("wait_until " + std::to_string(deadline.time_since_epoch().count()));
  }
  void pause_until(MonotonicTime deadline) override {
    note("pause_until " + std::to_string(deadline.time_since_epoch().count()));
  }
  struct Ended {
    int status;
  };
  // A function that must not return can still leave by throwing, so the test keeps running and
  // finds the status in the exception.
  [[noreturn]] void end_process(int status) override { throw Ended{status}; }
};

// Each operation reaches the same one below, with its argument, and answers
// what the platform below answers.
TEST(ForwardingPlatform, EachOperationReachesItsOwnBelow) {
  CallLog below;
  ForwardingPlatform over(below);
  std::string reason = "why";
  DisplaySource source;
  source.palette[1].red = 42;
  Font font;
  font.glyphs[1][2] = 9;
  const MonotonicTime at{std::chrono::nanoseconds(5)};
  struct Case {
    std::string expected;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"answers_come_as_keys", [&] { EXPECT_TRUE(over.answers_come_as_keys()); }},
      {"text_goes_to_screen", [&] { EXPECT_TRUE(over.text_goes_to_screen()); }},
      {"someone_can_answer", [&] { EXPECT_TRUE(over.someone_can_answer()); }},
      {"take_console", [&] { over.take_console(); }},
      {"restore_console", [&] { over.restore_console(); }},
      {"blank_text_screen", [&] { over.blank_text_screen(); }},
      {"restore_text_screen", [&] { over.restore_text_screen(); }},
      {"open_display 42 why", [&] { EXPECT_TRUE(over.open_display(source, reason)); }},
      {"close_display", [&] { over.close_display(); }},
      {"load_font 9 why", [&] { EXPECT_TRUE(over.load_font(font, reason)); }},
      {"peek_key",
       [&] {
         // The extra parentheses keep the macro from splitting its arguments at the comma inside
         // the braces.
         EXPECT_EQ(over.peek_key(), (KeyPress{'p', 0}));
       }},
      {"pop_key", [&] { over.pop_key(); }},
      {"wait_key", [&] { over.wait_key(); }},
      {"discard_keys", [&] { over.discard_keys(); }},
      {"close_requested", [&] { EXPECT_TRUE(over.close_requested()); }},
      {"termination_signal", [&] { EXPECT_EQ(over.termination_signal(), 15); }},
      {"ring_bell", [&] { over.ring_bell(); }},
      {"read_stdin_byte", [&] { EXPECT_EQ(over.read_stdin_byte(), 'b'); }},
      {"write_stdout out", [&] { over.write_stdout("out"); }},
      {"write_stderr err", [&] { over.write_stderr("err"); }},
      {"keep_last_words Overflow", [&] { over.keep_last_words("Overflow"); }},
      {"time_of_day", [&] { EXPECT_EQ(over.time_of_day().hundredths, 4); }},
      {"now", [&] { EXPECT_EQ(over.now(), MonotonicTime{std::chrono::seconds(7)}); }},
      {"wait_until 5", [&] { over.wait_until(at); }},
      {"pause_until 5", [&] { over.pause_until(at); }},
  };
  for (const Case& c : cases) {
    below.calls.clear();
    c.call();
    EXPECT_EQ(below.calls, std::vector<std::string>{c.expected});
  }
  // The exception thrown below has to come out through the upper platform with its status, 57,
  // unaltered. A table entry would not do, as this call writes nothing to the log.
  try {
    over.end_process(57);
    FAIL() << "end_process returned";
  } catch (const CallLog::Ended& ended) {
    EXPECT_EQ(ended.status, 57);
  }
}

}  // namespace
}  // namespace quombel
