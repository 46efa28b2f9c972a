#include "platform/web/browser/browser_platform.h"

#include <chrono>
#include <string>
#include <vector>

#include "platform/font/console_font.h"
#include "platform/frame/frame_pace.h"
#include "platform/runtime/runtime_platform.h"
#include "platform/web/browser/page_frame.h"
#include "platform/web/browser/page_imports.h"
#include "platform/web/browser/page_recording.h"
#include "platform/web/dom_keys.h"
#include "platform/web/screen_text.h"

namespace quombel {

namespace {

constexpr std::size_t kKeyRecordCapacity = 256;
constexpr std::uint32_t kFontFaultCapacity = 200;
// Where the page asks for less motion: two frames a second while the drawing
// goes on, under the three flashes a second that can harm.
constexpr std::chrono::milliseconds kCalmFramePeriod{500};
// How far the run may go ahead of the page's clock between the page's turns
// (RuntimeWays::runs_ahead): the drawing's idle delays that end before the
// next frame go by without one, as each costs the browser a wake; a key is
// seen at the page's next turn as it would be, the run then at most this
// much further on.
constexpr std::chrono::nanoseconds kRunAhead = 3 * kFramePeriod;

class BrowserPlatform : public RuntimePlatform {
 public:
  // The loop's calls let the page run (show the picture, take keys) once a
  // frame: a yield to the page costs far more than a pass of the loop. A run
  // held at each of its waits (as the page's tests hold it) never runs ahead.
  explicit BrowserPlatform(bool saver)
      : RuntimePlatform(
            RuntimeWays{.saver = saver,
                        .yields_in_loop = true,
                        .runs_ahead = page_held() != 0 ? std::chrono::nanoseconds{0} : kRunAhead}),
        calm_(page_calm() != 0) {
    offer_page_recording();
  }

  // The page is the console: typed at when someone is there, and where the
  // program's last lines are shown.
  bool answers_come_as_keys() override { return true; }
  bool text_goes_to_screen() override { return true; }
  void take_console() override {}
  void restore_console() override {}
  void blank_text_screen() override {}
  void restore_text_screen() override {}

  bool open_display(const DisplaySource& source, std::string& reason) override {
    (void)reason;
    source_ = source;
    start_page_frame(frame_, source.palette);
    page_recording().canvas = nullptr;  // until this picture's first frame
    pace_.shown_revision.reset();
    open_ = true;
    runtime_.revision = source.revision;
    show_frame();
    return true;
  }

  void close_display() override {
    if (open_) show_frame();  // the canvas keeps the last picture
    open_ = false;
    runtime_.revision = nullptr;
  }

  bool load_font(Font& font, std::string& reason) override {
    std::vector<std::uint8_t> data(page_font_length());
    const std::string name(kConsoleFontName);
    if (data.empty()) {
      char fault[kFontFaultCapacity];
      const std::uint32_t length = page_font_fault(fault, kFontFaultCapacity);
      reason = "the console font " + name + " " +
               (length ? std::string(fault, length) : "could not be fetched beside the page");
      return false;
    }
    page_font_copy(data.data());
    std::string why;
    if (decode_psf(data, font, why)) {
      glyphs_ = glyph_codes(font);
      return true;
    }
    reason = "the console font " + name + " beside the page cannot be used: " + why;
    return false;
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

  TimeOfDay time_of_day() override {
    std::int32_t fields[4] = {};
    page_time_of_day(fields);
    return TimeOfDay{fields[0], fields[1], fields[2], fields[3]};
  }

  // The run's clock, which may be ahead of the page's (see kRunAhead).
  MonotonicTime now() override { return run_clock(runtime_); }

  // A recording still going on ends with the run, its last frame the last
  // picture.
  [[noreturn]] void end_process(int status) override {
    close_display();
    end_page_recording(page_recording(), read_clock());
    page_end(status);
  }

  // The text the picture shows, for the page to put beside it, when it has
  // changed: read where the program waits for the user, as it asks or ends,
  // and once the dialogue is over, before the drawing covers it.
  void tell_text() {
    if (!open_) return;
    std::string text = screen_text(glyphs_, source_.attributes);
    if (text == told_text_) return;
    told_text_ = std::move(text);
    page_text(told_text_.data(), static_cast<std::uint32_t>(told_text_.size()));
  }

 private:
  MonotonicTime read_clock() override { return page_time(); }

  // Takes in the key downs the page has seen.
  void gather_input(MonotonicTime, std::deque<KeyPress>& keys) override {
    char record[kKeyRecordCapacity];
    for (;;) {
      const std::uint32_t length = page_take_key(record, kKeyRecordCapacity);
      if (length == 0) break;
      if (length > kKeyRecordCapacity) continue;
      if (const std::optional<DomKeyDown> event = parse_dom_key_record({record, length})) {
        read_dom_key(*event, keys);
      }
    }
  }

  void present_frame(MonotonicTime time, Refresh refresh) override {
    if (!open_) return;
    if (calm_ ? calm_frame_due(time) : frame_due(pace_, *source_.revision, false, time, refresh)) {
      show_frame();
    }
  }

  std::optional<MonotonicTime> next_frame() override {
    if (!open_) return std::nullopt;
    const std::optional<MonotonicTime> due = next_frame_due(pace_, *source_.revision, false);
    if (calm_ && due) return pace_.last_shown + kCalmFramePeriod;
    return due;
  }

  bool calm_frame_due(MonotonicTime time) const {
    return frame_wanted(pace_, *source_.revision, false) &&
           time - pace_.last_shown >= kCalmFramePeriod;
  }

  // Lets the page run until the deadline or, in a wait for a key, a key
  // down (see SleepKind).
  Woke block(const Block& what) override {
    std::int32_t kind = kFrameYield;
    if (what.kind == BlockKind::pause) kind = kPause;
    if (what.kind == BlockKind::key || what.kind == BlockKind::standard_input) kind = kKeyWait;
    if (what.goes_on) kind |= kGoesOn;
    // What is asked is seen at once, calm or not, and its text told; a timed
    // wait that a key may cut short (the drawing's idle delay) keeps the
    // frame pace and reads no text.
    if (what.for_user) {
      show_frame();
      tell_text();
    }
    const double milliseconds =
        what.deadline
            ? std::chrono::duration<double, std::milli>(*what.deadline - what.time).count()
            : -1;
    page_sleep(milliseconds, kind, &record_);
    return Woke::something_came;
  }

  void show_frame() {
    if (!open_ || !frame_wanted(pace_, *source_.revision, false)) return;
    show_page_frame(frame_, source_);
    // The recording keeps the page's time, the frame pace the run's: the
    // same but for a picture shown at once while the run is ahead.
    record_page_frame(page_recording(), frame_.shown.data(), source_.palette, read_clock());
    note_frame_shown(pace_, *source_.revision, now());
  }

  bool calm_;  // the page asks for less motion
  bool open_ = false;
  DisplaySource source_;
  PageFrame frame_;
  FramePace pace_;
  SleepRecord record_;
  GlyphCodes glyphs_;
  std::string told_text_;
};

}  // namespace

std::unique_ptr<Platform> make_browser_platform(bool saver) {
  return std::make_unique<BrowserPlatform>(saver);
}

void tell_page_text(Platform& platform) {
  static_cast<BrowserPlatform&>(platform).tell_text();
}

std::string page_address() {
  std::string text(page_address_length(), '\0');
  page_address_copy(text.data());
  return text;
}

}  // namespace quombel
