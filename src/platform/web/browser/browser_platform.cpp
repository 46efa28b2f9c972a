#include "platform/web/browser/browser_platform.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "platform/font/console_font.h"
#include "platform/web/browser/page_frame.h"
#include "platform/web/browser/page_imports.h"
#include "platform/web/dom_keys.h"

namespace quombel {

namespace {

// The loop's calls gather the page's keys at most this often, and let the
// page run (show the picture, take keys) at most once a frame: a yield to
// the page costs far more than a pass of the loop.
constexpr std::chrono::milliseconds kGatherPeriod{1};
constexpr std::chrono::microseconds kFramePeriod{16667};
// As the desktop's: calls after passes that drew nothing go by on the last
// reading of the clock, up to this many in a row.
constexpr int kPeeksPerClockReading = 32;
constexpr std::size_t kKeyRecordCapacity = 256;

class BrowserPlatform : public Platform {
 public:
  explicit BrowserPlatform(bool saver) : saver_(saver) {}

  // The page is the console: typed at when someone is there, and where the
  // program's last lines are shown.
  bool stdin_is_console() override { return true; }
  bool stdout_is_console() override { return true; }
  bool console_attended() override { return !saver_; }
  void take_console() override {}
  void restore_console() override {}
  void blank_text_screen() override {}
  void restore_text_screen() override {}

  bool open_display(const DisplaySource& source, std::string& reason) override {
    (void)reason;
    source_ = source;
    start_page_frame(frame_, source.palette);
    open_ = true;
    show_frame();
    return true;
  }

  void close_display() override {
    if (open_) show_frame();  // the canvas keeps the last picture
    open_ = false;
  }

  bool load_font(Font& font, std::string& reason) override {
    std::vector<std::uint8_t> data(page_font_length());
    const std::string name(kConsoleFontName);
    if (data.empty()) {
      reason = "the console font " + name + " could not be fetched beside the page";
      return false;
    }
    page_font_copy(data.data());
    std::string why;
    if (decode_psf(data, font, why)) return true;
    reason = "the console font " + name + " beside the page cannot be used: " + why;
    return false;
  }

  std::optional<KeyPress> peek_key() override {
    gather_when_due_in_loop();
    if (keys_.empty()) return std::nullopt;
    return keys_.front();
  }

  void pop_key() override {
    if (!keys_.empty()) keys_.pop_front();
  }

  void wait_key() override {
    for (std::int32_t goes_on = 0;; goes_on = kGoesOn) {
      gather();
      if (!keys_.empty()) return;
      sleep(-1, kKeyWait | goes_on);
    }
  }

  void discard_keys() override {
    gather();
    keys_.clear();
  }

  bool close_requested() override { return false; }
  int termination_signal() override { return 0; }
  void ring_bell() override { page_bell(); }
  int read_stdin_byte() override { return -1; }  // the page's keys are the console

  void write_stdout(std::string_view bytes) override {
    page_write(1, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  }
  void write_stderr(std::string_view bytes) override {
    page_write(2, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  }
  // The page cannot go away under the program: the stop writes its line itself.
  void keep_stop_line(std::string_view) override {}

  TimeOfDay time_of_day() override {
    std::int32_t fields[4] = {};
    page_time_of_day(fields);
    return TimeOfDay{fields[0], fields[1], fields[2], fields[3]};
  }

  MonotonicTime now() override {
    const double nanoseconds = std::round(page_now() * 1e6);
    return MonotonicTime(std::chrono::nanoseconds(static_cast<std::int64_t>(nanoseconds)));
  }

  void wait_until(MonotonicTime deadline) override {
    for (std::int32_t goes_on = 0;; goes_on = kGoesOn) {
      gather();
      const MonotonicTime time = now();
      if (!keys_.empty() || time >= deadline) return;
      timed_sleep(deadline, time, kKeyWait | goes_on);
    }
  }

  void pause_until(MonotonicTime deadline) override {
    for (std::int32_t goes_on = 0;; goes_on = kGoesOn) {
      gather();
      const MonotonicTime time = now();
      if (time >= deadline) return;
      timed_sleep(deadline, time, kPause | goes_on);
    }
  }

  [[noreturn]] void end_process(int status) override {
    close_display();
    page_end(status);
  }

 private:
  static double milliseconds_until(MonotonicTime deadline, MonotonicTime time) {
    return std::chrono::duration<double, std::milli>(deadline - time).count();
  }

  // Takes in the key downs the page has seen.
  void gather() {
    last_gather_ = now();
    char record[kKeyRecordCapacity];
    for (;;) {
      const std::uint32_t length = page_take_key(record, kKeyRecordCapacity);
      if (length == 0) break;
      if (length > kKeyRecordCapacity) continue;
      if (const std::optional<DomKeyDown> event = parse_dom_key_record({record, length})) {
        read_dom_key(*event, keys_);
      }
    }
    if (saver_) keys_.clear();  // the page's keys are not the saver's
  }

  // What the main loop calls on every pass: the clock is left unread while
  // the picture stays as the last call saw it, up to kPeeksPerClockReading
  // calls in a row; then the keys are gathered when due, and once a frame
  // the picture is shown and the page runs.
  void gather_when_due_in_loop() {
    if (open_) {
      const std::uint32_t revision = *source_.revision;
      const bool unchanged = revision == peeked_revision_;
      peeked_revision_ = revision;
      if (unchanged && ++peeks_unread_ < kPeeksPerClockReading) return;
    }
    peeks_unread_ = 0;
    const MonotonicTime time = now();
    if (time - last_yield_ >= kFramePeriod) {
      sleep(0, kFrameYield);
    } else if (time - last_gather_ >= kGatherPeriod) {
      gather();
    }
  }

  void show_frame() {
    if (!open_ || *source_.revision == frame_.shown_revision) return;
    show_page_frame(frame_, source_);
    last_frame_ = now();
  }

  // Shows the picture at once and lets the page run (see SleepKind).
  void sleep(double milliseconds, std::int32_t kind) {
    show_frame();
    page_sleep(milliseconds, kind, &record_);
    last_yield_ = now();
    gather();
  }

  // A timed sleep keeps the frame pace, as the drawing between short ones
  // would show far more than 60 frames a second: the picture is shown when
  // a frame is due, and a changed picture ends the sleep when it is next due.
  void timed_sleep(MonotonicTime deadline, MonotonicTime time, std::int32_t kind) {
    const MonotonicTime due = last_frame_ + kFramePeriod;
    if (time >= due) {
      show_frame();
    } else if (open_ && *source_.revision != frame_.shown_revision) {
      deadline = std::min(deadline, due);
    }
    page_sleep(milliseconds_until(deadline, time), kind, &record_);
    last_yield_ = now();
    gather();
  }

  bool saver_;
  bool open_ = false;
  DisplaySource source_;
  PageFrame frame_;
  std::uint32_t peeked_revision_ = 0;
  int peeks_unread_ = 0;
  MonotonicTime last_gather_{};
  MonotonicTime last_yield_{};
  MonotonicTime last_frame_{};
  std::deque<KeyPress> keys_;
  SleepRecord record_;
};

}  // namespace

std::unique_ptr<Platform> make_browser_platform(bool saver) {
  return std::make_unique<BrowserPlatform>(saver);
}

std::string page_address() {
  std::string text(page_address_length(), '\0');
  page_address_copy(text.data());
  return text;
}

}  // namespace quombel
