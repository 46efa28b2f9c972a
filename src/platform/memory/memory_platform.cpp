/*
 * Plays a test's script to the program and records what the program did with it. Presses move from
 * arrivals to keys a batch at a time, when wait_key or wait_until finds no key queued, and
 * peek_key and pop_key take them from there. Timed waits move the virtual clock instead of
 * sleeping, and a close request or a signal makes every wait return at once.
 */
#include "platform/memory/memory_platform.h"

namespace quombel {

// Starting at the clock's epoch, not the real time, gives each run the same times.
MemoryPlatform::MemoryPlatform() : clock(std::chrono::steady_clock::time_point{}) {}

void MemoryPlatform::take_console() {
  console_taken = true;
  log.push_back("take_console");
}

void MemoryPlatform::restore_console() {
  console_restored = true;
  log.push_back("restore_console");
}

void MemoryPlatform::blank_text_screen() {
  ++blank_count;
  log.push_back("blank_text_screen");
}

void MemoryPlatform::restore_text_screen() {
  ++restore_text_count;
  log.push_back("restore_text_screen");
}

bool MemoryPlatform::open_display(const DisplaySource& s, std::string& reason) {
  if (!display_available) {
    reason = "no display in this test";
    return false;
  }
  source = s;
  display_open = true;
  log.push_back("open_display");
  return true;
}

void MemoryPlatform::close_display() {
  display_open = false;
  // Stays set, so that a closed display can be told from one never opened.
  display_closed = true;
  log.push_back("close_display");
}

bool MemoryPlatform::load_font(Font& font, std::string& reason) {
  (void)reason;
  font = test_font();
  return true;
}

std::optional<KeyPress> MemoryPlatform::peek_key() {
  if (keys.empty()) return std::nullopt;
  return keys.front();
}

void MemoryPlatform::pop_key() {
  if (!keys.empty()) keys.pop_front();
}

bool MemoryPlatform::deliver_arrival() {
  if (arrivals.empty()) return false;
  for (const KeyPress& press : arrivals.front()) keys.push_back(press);
  arrivals.pop_front();
  return true;
}

void MemoryPlatform::wait_key() {
  ++key_waits;
  if (!keys.empty() || close_request || signal_number != 0) return;
  // A real keyboard would block here for good; throwing lets the test fail instead.
  if (!deliver_arrival()) throw ScriptExhausted{"wait_key with no key to come"};
}

void MemoryPlatform::discard_keys() {
  ++discards;
  // Batches still in arrivals are kept and come with later waits.
  keys.clear();
}

int MemoryPlatform::read_stdin_byte() {
  if (close_request || signal_number != 0) return -1;
  if (stdin_position_ >= stdin_bytes.size()) return -1;
  // Without the cast a byte of 0xFF could come out as -1, which means the end of the input.
  return static_cast<unsigned char>(stdin_bytes[stdin_position_++]);
}

void MemoryPlatform::wait_until(MonotonicTime deadline) {
  if (!keys.empty() || close_request || signal_number != 0) return;
  // A deadline already past leaves the clock alone, so it never runs backwards, but the next batch
  // still arrives.
  if (deadline > clock) {
    waited += deadline - clock;
    clock = deadline;
  }
  // A key typed during the wait ends it at its deadline here; the virtual
  // clock has no finer notion of when it came.
  deliver_arrival();
}

// Queued keys do not shorten this wait, and no batch is delivered during it.
void MemoryPlatform::pause_until(MonotonicTime deadline) {
  if (close_request || signal_number != 0) return;
  if (deadline > clock) {
    waited += deadline - clock;
    clock = deadline;
  }
}

void MemoryPlatform::end_process(int status) {
  // Logged before the throw, so that the entry is there when the test catches ProcessEnded.
  log.push_back("end_process " + std::to_string(status));
  throw ProcessEnded{status};
}

const Font& test_font() {
  static const Font font = [] {
    Font f;
    for (int code = 0; code < 256; ++code) {
      if (code == ' ') continue;
      // The code in the top row and its complement below it.
      f.glyphs[code][0] = static_cast<std::uint8_t>(code);
      // The complement gives code 0 ink as well: its rows are 0x00 and 0xFF, while 'A' has 0x41
      // and 0xBE.
      f.glyphs[code][1] = static_cast<std::uint8_t>(~code);
    }
    return f;
  }();
  return font;
}

}  // namespace quombel
