/*
 * Decides what one pass draws by giving eight rules a turn in a fixed order until one ends the
 * pass. A rule draws a whole number, compares it with state.drug and, on a match, acts through the
 * screen services, mostly after further draws for place and colour. The draws share one services
 * object, so the order of the statements settles which random number goes where. Some results
 * outlive the pass in DemoState: the sweep level, the command count and drug itself.
 */
#include "demo/cascade.h"

#include <source_location>

#include "demo/draw_ranges.h"
#include "services/numbers/conversions.h"
#include "services/numbers/random.h"
#include "services/screen/graphics.h"
#include "services/screen/screen_mode.h"
#include "services/screen/text.h"

namespace quombel {

namespace {

// A random whole number from 0 to kRange - 1; a call, so that every use instantiates its range.
template <std::uint32_t kRange>
constexpr auto r = [](Services& services) { return draw_below<kRange>(services); };

// Helpers take the site of the rule's own call, so that a stop names the rule.
using Site = std::source_location;

// Adds a draw of 0 to 14 to colorblind before rounding, so a colorblind of 15 gives colours 15 to
// 29.
std::int16_t shape_colour(Services& services, const DemoState& state, Site site = Site::current()) {
  const double random_part = r<15>(services);
  return round_to_int16(services, random_part + state.colorblind, site);
}

bool circle_rule(Services& services, DemoState& state) {
  // Only a drug of 0 to 5 can match here, about one time in six. A fraction or a negative number
  // equals no draw, in this rule or in the later ones.
  if (state.drug != r<6>(services)) return false;
  const double centre_x = r<600>(services);
  const double centre_y = r<600>(services);
  const double random_part = r<20>(services);
  // With drug 3, speed 2 and seed_number 4 the fixed part is (3 + 2 + 4) * 4 = 36, so the radius
  // falls between 36 and 55.
  const double radius =
      random_part +
      ((static_cast<double>(state.drug) + state.speed) + state.seed_number) * state.seed_number;
  const std::int16_t colour = shape_colour(services, state);
  const Single cx = to_single(services, centre_x);
  const Single cy = to_single(services, centre_y);
  const Single rad = to_single(services, radius);
  draw_circle(services, cx, cy, rad, colour);
  return true;
}

// The line and box rules share their draws: start anywhere in 0..kRange - 1,
// the far end scaled by colorblind x seed_number.
struct Corners {
  Single x1, y1, x2, y2;
  std::int16_t colour;
};

template <std::uint32_t kRange>
Corners draw_corners(Services& services, const DemoState& state, Site site = Site::current()) {
  const double x1 = r<kRange>(services);
  const double y1 = r<kRange>(services);
  const double scale = static_cast<double>(state.colorblind) * state.seed_number;
  // Only x2 takes the product: colorblind 15 with seed_number 4 shifts it to 60 to 559, while y2
  // stays within 0 to 499.
  const double x2 = scale + r<500>(services);
  const double y2 = r<500>(services);
  // Hands on the caller's site; left to the default, a stop in the colour would name this helper
  // instead of the line or box rule.
  const std::int16_t colour = shape_colour(services, state, site);
  Corners corners;
  corners.x1 = to_single(services, x1, site);
  corners.y1 = to_single(services, y1, site);
  corners.x2 = to_single(services, x2, site);
  corners.y2 = to_single(services, y2, site);
  corners.colour = colour;
  return corners;
}

bool line_rule(Services& services, DemoState& state) {
  if (state.drug != r<11>(services)) return false;
  const Corners c = draw_corners<600>(services, state);
  draw_line(services, c.x1, c.y1, c.x2, c.y2, c.colour);
  return true;
}

bool box_rule(Services& services, DemoState& state) {
  // For a drug of 11 to 15 this is the first rule in the order that can match.
  if (state.drug != r<16>(services)) return false;
  const Corners c = draw_corners<750>(services, state);
  draw_box(services, c.x1, c.y1, c.x2, c.y2, c.colour);
  return true;
}

// Moves the sweep down 0 to 6 rows; either resets it (the pass goes on) or
// draws the full-width line at its level.
bool sweep_rule(Services& services, DemoState& state) {
  if (state.drug != r<50>(services)) return false;
  const double step = r<7>(services);
  // The level is moved before the reset test and carries over to later passes: 40 with a step of 6
  // becomes 46, and a step of 0 draws on the same row again.
  state.sweep_level = to_single(services, step + state.sweep_level);
  // A second draw against the same drug, so about one sweep in a thousand starts again from the
  // top.
  if (state.drug == r<1000>(services)) {
    state.sweep_level = 0;
    return false;
  }
  const std::int16_t colour = shape_colour(services, state);
  draw_line(services, 1, state.sweep_level, 700, state.sweep_level, colour);
  return true;
}

// A text at row 1..23, column 1..40, in a colour 0..14.
void place_message(Services& services, std::string_view text, Site site = Site::current()) {
  // An rnd of 0.5 gives row 12 (floor of 12.5) and, in the next statement, would give column 21.
  const std::int16_t row =
      round_to_int16(services, int_floor(static_cast<double>(rnd(services)) * 23 + 1), site);
  const std::int16_t column =
      round_to_int16(services, int_floor(static_cast<double>(rnd(services)) * 40 + 1), site);
  locate(services, row, column, site);
  set_text_color(services, round_to_int16(services, r<15>(services), site), site);
  print_string(services, text, true);
}

bool credit_rule(Services& services, DemoState& state) {
  if (state.drug != r<10000>(services)) return false;
  place_message(services, kCreditText);
  return true;
}

bool clear_rule(Services& services, DemoState& state) {
  if (state.drug != r<9999999>(services)) return false;
  clear_screen(services);
  return true;
}

bool drug_change_rule(Services& services, DemoState& state) {
  if (state.drug != r<50000>(services)) return false;
  place_message(services, kDrugChangeText);
  // The new drug is 0 to 14, so box_rule can match it from the next pass on, line_rule only up to
  // 10 and circle_rule only up to 5.
  state.drug = to_single(services, r<15>(services));
  return true;
}

// 4000 short lines in one pass, counted as 4000 commands before they are drawn.
bool burst_rule(Services& services, DemoState& state) {
  if (state.drug != r<20000>(services)) return false;
  // run_pass has already counted this pass as 1, so a burst adds 4001 in all.
  state.command_count = to_single(services, static_cast<double>(state.command_count) + 4000);
  for (state.burst_index = 1; state.burst_index <= 4000;
       state.burst_index = to_single(services, static_cast<double>(state.burst_index) + 1)) {
    state.x = to_single(services, r<700>(services));
    state.y = to_single(services, r<700>(services));
    // The far end lies 0 to 199 beyond the start on both axes, so lines run right and down, at
    // most to 898.
    const double end_x = r<200>(services) + state.x;
    const double end_y = r<200>(services) + state.y;
    const std::int16_t colour = shape_colour(services, state);
    const Single ex = to_single(services, end_x);
    const Single ey = to_single(services, end_y);
    draw_line(services, state.x, state.y, ex, ey, colour);
  }
  return true;
}

}  // namespace

// A rule that ends the pass keeps the later ones from drawing their test numbers, so moving a rule
// changes both its chance to fire and the random numbers the others get.
bool run_cascade(Services& services, DemoState& state) {
  if (circle_rule(services, state)) return true;
  if (line_rule(services, state)) return true;
  if (box_rule(services, state)) return true;
  if (sweep_rule(services, state)) return true;
  if (credit_rule(services, state)) return true;
  if (clear_rule(services, state)) return true;
  if (drug_change_rule(services, state)) return true;
  return burst_rule(services, state);
}

}  // namespace quombel
