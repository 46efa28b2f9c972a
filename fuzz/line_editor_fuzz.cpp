// The line editor, from a random start cell, driven either by arbitrary key
// presses (character, scan) that arrive in arbitrary batches or by arbitrary
// bytes of standard input, on the in-memory platform. While it waits for a
// key or a byte the text cursor stands on a cell of the grid; the only ways
// out are an accepted entry, error 62 at the end of standard input and the
// break stop; an entry holds at most 255 characters, none of them code 0;
// and nothing in the services record but the picture and the text cursor
// changes (the key label line may be switched).

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/memory/memory_platform.h"
#include "services/input/line_input.h"
#include "services/screen/key_labels.h"
#include "services/screen/screen_mode.h"
#include "services/stop/stop.h"

namespace {

using quombel::KeyPress;
using quombel::Services;
using quombel::fuzz::fail;

// The in-memory platform, looking at the text cursor whenever the editor
// waits for a key or a byte.
class WatchedPlatform : public quombel::MemoryPlatform {
 public:
  const Services* services = nullptr;

  std::optional<KeyPress> peek_key() override {
    check_cursor();
    return MemoryPlatform::peek_key();
  }
  void wait_key() override {
    check_cursor();
    MemoryPlatform::wait_key();
  }
  int read_stdin_byte() override {
    check_cursor();
    return MemoryPlatform::read_stdin_byte();
  }

 private:
  void check_cursor() const {
    if (services == nullptr || services->stop.ending) return;
    const quombel::TextState& text = services->text;
    if (text.row < 1 || text.row > 30 || text.column < 1 || text.column > 80) {
      fail("the editor waits with the text cursor at row %d, column %d", text.row, text.column);
    }
  }
};

struct Run {
  WatchedPlatform platform;
  Services services{platform};
};

// Made afresh for every input in the same place: a new 300 KB picture each
// time would cost more in page faults than the editing.
Run& fresh_run() {
  static std::optional<Run> run;
  run.reset();
  return run.emplace();
}

std::vector<KeyPress> some_presses(FuzzedDataProvider& provider) {
  std::vector<KeyPress> presses(provider.ConsumeIntegralInRange(0, 12));
  for (KeyPress& press : presses) {
    press.character = provider.ConsumeIntegral<std::uint8_t>();
    press.scan = provider.ConsumeIntegral<std::uint8_t>();
  }
  return presses;
}

// What the run leaves alone: the services record but the picture and the
// text cursor, and what the platform was asked to do.
struct Untouched {
  bool graphics_on, stop_started, stop_ending;
  std::uint32_t random_state;
  std::string shown_text, stdout_text, stderr_text;
  std::size_t log_size;
  int discards;
  std::uint8_t text_color;

  static Untouched of(const Run& run) {
    const Services& s = run.services;
    return Untouched{s.screen.graphics_on,     s.stop.started,          s.stop.ending,
                     s.numbers.random_state,   s.stop.shown_text,       run.platform.stdout_text,
                     run.platform.stderr_text, run.platform.log.size(), run.platform.discards,
                     s.text.text_color};
  }
  bool operator==(const Untouched&) const = default;
};

enum class Outcome { accepted, keys_ran_out, stopped };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  Run& run = fresh_run();
  const bool from_console = provider.ConsumeBool();
  const bool whole_input = provider.ConsumeBool();  // input_number, or edit_line alone
  run.platform.answers_as_keys = from_console;
  run.platform.text_to_screen = false;  // a stop's message goes there, not onto the picture
  Services& services = run.services;
  quombel::start_stop_service(services);
  quombel::enter_graphics_mode(services);
  services.text.row = provider.ConsumeIntegralInRange<std::uint8_t>(1, 30);
  services.text.column = provider.ConsumeIntegralInRange<std::uint8_t>(1, 81);
  services.text.text_color = provider.ConsumeIntegralInRange<std::uint8_t>(0, 15);
  if (provider.ConsumeBool()) quombel::toggle_key_labels(services);
  const std::string prompt = provider.ConsumeRandomLengthString(12);
  if (from_console) {
    const std::vector<KeyPress> typed = some_presses(provider);
    run.platform.keys.assign(typed.begin(), typed.end());
    while (provider.remaining_bytes() > 0) run.platform.arrivals.push_back(some_presses(provider));
  } else {
    run.platform.stdin_bytes = provider.ConsumeRemainingBytesAsString();
  }
  const Untouched before = Untouched::of(run);
  run.platform.services = &services;

  Outcome outcome = Outcome::accepted;
  int status = 0;
  try {
    if (whole_input) {
      const quombel::Single value = quombel::input_number(services, prompt);
      if (!std::isfinite(value)) fail("an accepted entry is not finite");
    } else {
      const std::string entry = quombel::edit_line(services);
      if (entry.size() > quombel::kEntryLimit) fail("an entry of %zu characters", entry.size());
      if (entry.find('\0') != std::string::npos) fail("an entry holds code 0");
    }
  } catch (const quombel::ScriptExhausted&) {
    outcome = Outcome::keys_ran_out;
  } catch (const quombel::ProcessEnded& ended) {
    outcome = Outcome::stopped;
    status = ended.status;
  }
  run.platform.services = nullptr;

  if (outcome == Outcome::stopped) {
    const std::string& output = run.platform.stdout_text;
    if (status == quombel::kBreakStatus) {
      if (output.find("*Break*") == std::string::npos) fail("the break stop without *Break*");
    } else if (status == 62 && !from_console) {
      if (output.find("Input past end of file") == std::string::npos) fail("error 62 unnamed");
    } else {
      fail("the editor stopped with status %d", status);
    }
    return 0;
  }
  if (outcome == Outcome::keys_ran_out && !from_console) fail("standard input waited for keys");
  if (!(Untouched::of(run) == before)) fail("the editor changed more than the picture and text");
  if (services.screen.font.glyphs != quombel::test_font().glyphs) fail("the font changed");
  const quombel::TextState& text = services.text;
  if (text.row < 1 || text.row > 30 || text.column < 1 || text.column > 81) {
    fail("the editor left the text cursor at row %d, column %d", text.row, text.column);
  }
  if (outcome == Outcome::accepted && whole_input && (text.column != 1 || text.row > 29)) {
    fail("after an accepted entry the text goes on at row %d, column %d", text.row, text.column);
  }
  return 0;
}
