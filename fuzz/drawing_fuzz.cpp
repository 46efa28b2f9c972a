// The drawing and text services on arbitrary sequences of calls with
// arbitrary arguments, extremes included, on the in-memory platform.
//
// Lines, boxes and circles: a call stops with exactly the error its
// arguments call for, and then has drawn nothing; otherwise no pixel outside
// the bounding box of its wrapped arguments changes, every pixel it changes
// takes its colour, the ends of a line inside the picture are drawn, and the
// text state stays as it was. Text calls: the picture and the text state are
// those of a model of the cells, the cursor, the line ends and the
// scrolling, so a text call changes only its cells and what scrolls. Any
// call: nothing outside the picture and the text state changes, the
// picture's revision moves whenever its pixels do, and every row whose
// pixels moved is stamped with a revision the call made.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/memory/memory_platform.h"
#include "services/screen/graphics.h"
#include "services/screen/key_labels.h"
#include "services/screen/number_format.h"
#include "services/screen/screen_mode.h"
#include "services/screen/text.h"
#include "services/stop/stop.h"

namespace {

using quombel::Services;
using quombel::Single;
using quombel::fuzz::fail;

constexpr int kWidth = quombel::kPictureWidth;
constexpr int kHeight = quombel::kPictureHeight;
constexpr std::size_t kRowBytes = 16 * kWidth;  // one text row of pixels
constexpr int kCallsPerInput = 64;

using Pixels = std::vector<std::uint8_t>;

// Copies of the picture, kept from one call and input to the next: fresh
// ones of 300 KB each time would cost more in page faults than the calls.
struct Copies {
  Pixels before, expected;
};

Copies& copies() {
  static Copies kept;
  return kept;
}

void copy_pixels(const Services& services, Pixels& into) {
  const auto& pixels = services.screen.picture.pixels;
  into.assign(pixels.begin(), pixels.end());
}

bool same_pixels(const Services& services, const Pixels& pixels) {
  return std::memcmp(pixels.data(), services.screen.picture.pixels.data(), pixels.size()) == 0;
}

// Arguments.

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
// Past every limit, on the 16-bit and 32-bit limits, where coordinates wrap,
// the smallest and signed zeros, and halves that round to even.
constexpr Single kExtremes[] = {
    FLT_MAX,        -FLT_MAX,  kInfinity,     -kInfinity,     kNan,           //
    32767.5f,       -32768.5f, 2147483648.0f, -2147483648.0f, 2147483520.0f,  //
    -2147483904.0f, 65536.0f,  40000.0f,      1E-45f,         -0.0f,          //
    0.0f,           0.5f,      2.5f,          -0.5f,          639.5f,        479.5f};

Single some_single(FuzzedDataProvider& provider) {
  switch (provider.ConsumeIntegralInRange(0, 4)) {
    case 0:
      return provider.PickValueInArray(kExtremes);
    case 1:  // about the picture, often on a half
      return static_cast<Single>(provider.ConsumeIntegralInRange(-800, 1500)) +
             (provider.ConsumeBool() ? 0.5f : 0.0f);
    case 2: {  // a little way from an edge of the picture, where clipping decides
      constexpr int kEdges[] = {0, kWidth - 1, kWidth, kHeight - 1, kHeight};
      return static_cast<Single>(provider.PickValueInArray(kEdges) +
                                 provider.ConsumeIntegralInRange(-255, 255));
    }
    case 3:  // about the picture, some multiple of 65536 away, where coordinates wrap onto it
      return static_cast<Single>(provider.ConsumeIntegralInRange(-800, 1500) +
                                 65536 * provider.ConsumeIntegralInRange(-32767, 32767));
    default: {
      const auto bits = provider.ConsumeIntegral<std::uint32_t>();
      Single value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
  }
}

std::int16_t some_int16(FuzzedDataProvider& provider) {
  if (provider.ConsumeBool()) return provider.ConsumeIntegralInRange<std::int16_t>(-3, 34);
  return provider.ConsumeIntegral<std::int16_t>();
}

// The rules the calls are checked against.

// A coordinate: rounded to nearest, ties to even; nothing beyond the 32-bit
// range; else its low 16 bits.
std::optional<int> wrapped(Single value) {
  const double whole = std::nearbyint(static_cast<double>(value));
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) return std::nullopt;
  return static_cast<std::int16_t>(static_cast<std::int64_t>(whole) & 0xFFFF);
}

std::uint8_t attribute_of(std::int16_t colour, std::uint8_t text_colour) {
  if (colour == -1) return text_colour;
  return static_cast<std::uint8_t>(std::min(colour & 0xFF, 15));
}

struct Box {
  int left, top, right, bottom;
};

bool inside_picture(int x, int y) {
  return x >= 0 && x < kWidth && y >= 0 && y < kHeight;
}

// Everything of the services record and the platform but the picture and
// the text state.
struct Surroundings {
  bool graphics_on, restore_registered, stop_started, stop_ending, has_restore, has_output;
  std::uint32_t random_state;
  std::string shown_text, stdout_text, stderr_text;
  std::size_t log_size;
  int bells, discards;

  static Surroundings of(const Services& s, const quombel::MemoryPlatform& p) {
    return Surroundings{s.screen.graphics_on,
                        s.screen.restore_registered,
                        s.stop.started,
                        s.stop.ending,
                        static_cast<bool>(s.stop.screen_restore),
                        static_cast<bool>(s.stop.console_output),
                        s.numbers.random_state,
                        s.stop.shown_text,
                        p.stdout_text,
                        p.stderr_text,
                        p.log.size(),
                        p.bells,
                        p.discards};
  }
  bool operator==(const Surroundings&) const = default;
};

bool same_text_state(const quombel::TextState& a, const quombel::TextState& b) {
  return a.row == b.row && a.column == b.column && a.text_color == b.text_color &&
         a.key_labels_on == b.key_labels_on;
}

// The text model: the cells, the cursor with its pending wrap at column 81,
// line ends that scroll rows 1 to 29 at row 29 (row 30 counting as row 29),
// and the key label line in row 30.
struct TextModel {
  const quombel::Font& font;
  Pixels& pixels;
  quombel::TextState text;
};

void model_scroll(TextModel& m) {
  std::memmove(m.pixels.data(), m.pixels.data() + kRowBytes, 28 * kRowBytes);
  std::fill_n(m.pixels.data() + 28 * kRowBytes, kRowBytes, std::uint8_t{0});
}

void model_line_feed(TextModel& m) {
  if (m.text.row == 30) m.text.row = 29;
  if (m.text.row == 29) {
    model_scroll(m);
  } else {
    ++m.text.row;
  }
}

void model_new_line(TextModel& m) {
  m.text.column = 1;
  model_line_feed(m);
}

void model_put_char(TextModel& m, std::uint8_t code) {
  if (m.text.column > 80) model_new_line(m);
  for (int line = 0; line < 16; ++line) {
    for (int bit = 0; bit < 8; ++bit) {
      const bool ink = (m.font.glyphs[code][line] & (0x80 >> bit)) != 0;
      const std::size_t at = static_cast<std::size_t>(16 * (m.text.row - 1) + line) * kWidth +
                             8 * (m.text.column - 1) + bit;
      m.pixels[at] = ink ? m.text.text_color : 0;
    }
  }
  ++m.text.column;
}

void model_item(TextModel& m, const std::string& item) {
  if (item.size() > static_cast<std::size_t>(81 - m.text.column) && m.text.column != 1) {
    model_new_line(m);
  }
  for (const char c : item) model_put_char(m, static_cast<std::uint8_t>(c));
}

void model_key_labels(TextModel& m) {
  const quombel::TextState saved = m.text;
  if (m.text.key_labels_on) {
    m.text.row = 30;
    m.text.column = 1;
    for (int key = 1; key <= 10; ++key) {
      std::string label = std::to_string(key);
      label.resize(8, ' ');
      for (const char c : label) model_put_char(m, static_cast<std::uint8_t>(c));
    }
  } else {
    std::fill_n(m.pixels.data() + 29 * kRowBytes, kRowBytes, std::uint8_t{0});
  }
  m.text.row = saved.row;
  m.text.column = saved.column;
}

// One fuzzed run of calls.
struct Run {
  Run() { platform.text_to_screen = false; }  // stops write there, not onto the picture
  quombel::MemoryPlatform platform;
  Services services{platform};
};

// Made afresh for every input, in the same place, for the reason above.
Run& fresh_run() {
  static std::optional<Run> run;
  run.reset();
  return run.emplace();
}

// Makes the call; the status it stopped with, if it did.
template <typename Call>
std::optional<int> stop_status(Call&& call) {
  try {
    call();
  } catch (const quombel::ProcessEnded& ended) {
    return ended.status;
  }
  return std::nullopt;
}

// Checks the outcome of a call that was expected to stop with error (or
// not to stop, for 0); true when it stopped.
bool check_stop(Run& run, std::optional<int> status, int error, const Pixels& before,
                const quombel::TextState& text_before, const char* call) {
  if (error == 0) {
    if (status) fail("%s stopped with status %d", call, *status);
    return false;
  }
  if (status != error) fail("%s stopped with %d, not error %d", call, status.value_or(-1), error);
  if (!same_pixels(run.services, before)) fail("%s stopped, but drew", call);
  if (!same_text_state(run.services.text, text_before))
    fail("%s stopped, but moved the text", call);
  return true;
}

struct Shape {
  const char* name = "";
  int error = 0;
  Box box{};
  std::vector<std::pair<int, int>> must_set;  // pixels the shape certainly covers
};

Shape line_or_box(const char* name, Single x1, Single y1, Single x2, Single y2, bool box) {
  Shape shape;
  shape.name = name;
  const std::optional<int> c[] = {wrapped(x1), wrapped(y1), wrapped(x2), wrapped(y2)};
  for (const auto& v : c) {
    if (!v) {
      shape.error = 6;
      return shape;
    }
  }
  shape.box = Box{std::min(*c[0], *c[2]), std::min(*c[1], *c[3]), std::max(*c[0], *c[2]),
                  std::max(*c[1], *c[3])};
  shape.must_set = {{*c[0], *c[1]}, {*c[2], *c[3]}};
  if (box) shape.must_set.insert(shape.must_set.end(), {{*c[0], *c[3]}, {*c[2], *c[1]}});
  return shape;
}

Shape circle(Single cx, Single cy, Single radius, std::int16_t colour) {
  Shape shape;
  shape.name = "draw_circle";
  const std::optional<int> x = wrapped(cx);
  const std::optional<int> y = wrapped(cy);
  const double r = std::nearbyint(static_cast<double>(radius));
  if (!x || !y) {
    shape.error = 6;
  } else if (colour < -1 || std::signbit(radius)) {
    shape.error = 5;
  } else if (!(r <= 32767)) {
    shape.error = 6;
  } else {
    const int whole = static_cast<int>(r);
    shape.box = Box{*x - whole, *y - whole, *x + whole, *y + whole};
    shape.must_set = {{*x + whole, *y}, {*x - whole, *y}, {*x, *y + whole}, {*x, *y - whole}};
  }
  return shape;
}

// Every row the call changed carries a stamp later than the revision before it.
void check_row_stamps(const Services& services, const Pixels& before, std::uint32_t revision,
                      const char* name) {
  const quombel::Picture& picture = services.screen.picture;
  for (int y = 0; y < kHeight; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * kWidth;
    if (std::memcmp(picture.pixels.data() + row, before.data() + row, kWidth) == 0) continue;
    if (picture.row_stamps[static_cast<std::size_t>(y / quombel::kRowsPerStamp)] <= revision) {
      fail("%s changed row %d without stamping it", name, y);
    }
  }
}

// Draws a shape and holds the call to its rules; false once the run has stopped.
template <typename Call>
bool draw(Run& run, const Shape& shape, std::int16_t colour, Call&& call) {
  Services& services = run.services;
  Pixels& before = copies().before;
  copy_pixels(services, before);
  const quombel::TextState text_before = services.text;
  const Surroundings surroundings = Surroundings::of(services, run.platform);
  const std::uint32_t revision = services.screen.picture.revision;
  const std::uint8_t attribute = attribute_of(colour, services.text.text_color);
  if (check_stop(run, stop_status(call), shape.error, before, text_before, shape.name)) {
    return false;
  }
  const std::uint8_t* const after = services.screen.picture.pixels.data();
  bool changed = false;
  for (int y = 0; y < kHeight; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * kWidth;
    // Whole rows first: looking at each pixel of an unchanged picture costs
    // more than the drawing.
    if (std::memcmp(after + row, before.data() + row, kWidth) == 0) continue;
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t at = row + x;
      if (after[at] == before[at]) continue;
      changed = true;
      if (x < shape.box.left || x > shape.box.right || y < shape.box.top || y > shape.box.bottom) {
        fail("%s changed (%d, %d), outside (%d, %d) to (%d, %d)", shape.name, x, y, shape.box.left,
             shape.box.top, shape.box.right, shape.box.bottom);
      }
      if (after[at] != attribute)
        fail("%s drew (%d, %d) in %d, not %d", shape.name, x, y, after[at], attribute);
    }
  }
  for (const auto& [x, y] : shape.must_set) {
    if (inside_picture(x, y) && after[static_cast<std::size_t>(y) * kWidth + x] != attribute) {
      fail("%s left (%d, %d) out", shape.name, x, y);
    }
  }
  if (changed && services.screen.picture.revision == revision) {
    fail("%s changed the picture without moving its revision", shape.name);
  }
  check_row_stamps(services, before, revision, shape.name);
  if (!same_text_state(services.text, text_before)) fail("%s moved the text", shape.name);
  if (!(Surroundings::of(services, run.platform) == surroundings)) {
    fail("%s changed something beside the picture", shape.name);
  }
  return true;
}

// Makes a text call and the same on the model, and compares; false once
// the run has stopped.
template <typename Call, typename Model>
bool write_text(Run& run, const char* name, int error, Call&& call, Model&& model) {
  Services& services = run.services;
  Pixels& before = copies().before;
  copy_pixels(services, before);
  Pixels& expected = copies().expected;
  expected = before;
  const quombel::TextState text_before = services.text;
  const Surroundings surroundings = Surroundings::of(services, run.platform);
  const std::uint32_t revision = services.screen.picture.revision;
  if (check_stop(run, stop_status(call), error, before, text_before, name)) return false;
  TextModel m{services.screen.font, expected, text_before};
  model(m);
  const std::uint8_t* const after = services.screen.picture.pixels.data();
  if (!same_pixels(services, expected)) {
    const auto at = static_cast<std::size_t>(
        std::mismatch(expected.begin(), expected.end(), after).first - expected.begin());
    fail("%s: pixel (%zu, %zu) is %d, the model has %d", name, at % kWidth, at / kWidth, after[at],
         expected[at]);
  }
  if (!same_text_state(services.text, m.text)) {
    fail("%s: cursor %d,%d colour %d labels %d; the model has %d,%d colour %d labels %d", name,
         services.text.row, services.text.column, services.text.text_color,
         services.text.key_labels_on, m.text.row, m.text.column, m.text.text_color,
         m.text.key_labels_on);
  }
  if (!same_pixels(services, before) && services.screen.picture.revision == revision) {
    fail("%s changed the picture without moving its revision", name);
  }
  check_row_stamps(services, before, revision, name);
  if (!(Surroundings::of(services, run.platform) == surroundings)) {
    fail("%s changed something beside the picture and the text", name);
  }
  return true;
}

// One call chosen by the input; false once the run has stopped.
bool one_call(Run& run, FuzzedDataProvider& p) {
  Services& s = run.services;
  switch (p.ConsumeIntegralInRange(0, 12)) {
    case 0:
    case 1: {
      const bool box = p.ConsumeBool();
      const Single x1 = some_single(p), y1 = some_single(p), x2 = some_single(p),
                   y2 = some_single(p);
      const std::int16_t colour = some_int16(p);
      const Shape shape = line_or_box(box ? "draw_box" : "draw_line", x1, y1, x2, y2, box);
      return draw(run, shape, colour, [&] {
        if (box) {
          quombel::draw_box(s, x1, y1, x2, y2, colour);
        } else {
          quombel::draw_line(s, x1, y1, x2, y2, colour);
        }
      });
    }
    case 2: {
      const Single cx = some_single(p), cy = some_single(p), radius = some_single(p);
      const std::int16_t colour = some_int16(p);
      return draw(run, circle(cx, cy, radius, colour), colour,
                  [&] { quombel::draw_circle(s, cx, cy, radius, colour); });
    }
    case 3: {
      const auto code = p.ConsumeIntegral<std::uint8_t>();
      return write_text(
          run, "put_char", 0, [&] { quombel::put_char(s, code); },
          [&](TextModel& m) { model_put_char(m, code); });
    }
    case 4:
      return write_text(
          run, "new_line", 0, [&] { quombel::new_line(s); }, model_new_line);
    case 5: {
      const bool line_end = p.ConsumeBool();
      const std::string text = p.ConsumeRandomLengthString(200);
      return write_text(
          run, "print_string", 0, [&] { quombel::print_string(s, text, line_end); },
          [&](TextModel& m) {
            model_item(m, text);
            if (line_end) model_new_line(m);
          });
    }
    case 6: {
      const Single value = some_single(p);
      return write_text(
          run, "print_number", 0, [&] { quombel::print_number(s, value); },
          [&](TextModel& m) { model_item(m, quombel::format_number(value) + " "); });
    }
    case 7: {
      const std::int16_t colour = some_int16(p);
      const bool valid = colour >= 0 && colour <= 15;
      return write_text(
          run, "set_text_color", valid ? 0 : 5, [&] { quombel::set_text_color(s, colour); },
          [&](TextModel& m) { m.text.text_color = static_cast<std::uint8_t>(colour); });
    }
    case 8: {
      const std::int16_t row = some_int16(p), column = some_int16(p);
      const bool valid = row >= 1 && row <= 30 && column >= 1 && column <= 80;
      return write_text(
          run, "locate", valid ? 0 : 5, [&] { quombel::locate(s, row, column); },
          [&](TextModel& m) {
            m.text.row = static_cast<std::uint8_t>(row);
            m.text.column = static_cast<std::uint8_t>(column);
          });
    }
    case 9:
      return write_text(
          run, "toggle_key_labels", 0, [&] { quombel::toggle_key_labels(s); },
          [](TextModel& m) {
            m.text.key_labels_on = !m.text.key_labels_on;
            model_key_labels(m);
          });
    case 10:
      return write_text(
          run, "clear_screen", 0, [&] { quombel::clear_screen(s); },
          [](TextModel& m) {
            std::fill(m.pixels.begin(), m.pixels.end(), std::uint8_t{0});
            m.text.row = 1;
            m.text.column = 1;
            if (m.text.key_labels_on) model_key_labels(m);
          });
    case 11: {
      const auto code = p.ConsumeIntegral<std::uint8_t>();
      return write_text(
          run, "teletype_char", 0, [&] { quombel::teletype_char(s, code); },
          [&](TextModel& m) {
            if (code == '\r') {
              m.text.column = 1;
            } else if (code == '\n') {
              model_line_feed(m);
            } else {
              model_put_char(m, code);
            }
          });
    }
    default:
      return write_text(
          run, "enter_graphics_mode", 0, [&] { quombel::enter_graphics_mode(s); },
          [](TextModel&) {});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  Run& run = fresh_run();
  quombel::start_stop_service(run.services);
  quombel::enter_graphics_mode(run.services);
  for (int call = 0; call < kCallsPerInput && provider.remaining_bytes() > 0; ++call) {
    if (!one_call(run, provider)) break;
  }
  return 0;
}
