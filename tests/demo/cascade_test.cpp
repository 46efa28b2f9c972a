#include "demo/cascade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "platform/memory/memory_platform.h"
#include "services/screen/graphics.h"
#include "services/screen/picture.h"
#include "services/stop/stop.h"
#include "support/services_rig.h"

namespace quombel {
namespace {

// The generator written out again, so that a test can foresee the draws.
struct Foresight {
  std::uint32_t state;
  double fraction() {
    state = (state * 16598013u + 12820163u) & 0xFFFFFFu;
    return state / 16777216.0;
  }
  double r(double range) { return std::floor(fraction() * range); }
};

// The first generator state from which `wanted` holds for the coming draws.
std::uint32_t find_state(const std::function<bool(Foresight&)>& wanted) {
  for (std::uint32_t s = 0; s < (1u << 24); ++s) {
    Foresight f{s};
    if (wanted(f)) return s;
  }
  ADD_FAILURE() << "no generator state gives these draws";
  return 0;
}

struct CascadeFixture : ::testing::Test {
  MemoryPlatform platform;
  std::unique_ptr<Services> services;
  DemoState state;

  CascadeFixture() {
    platform.stdout_console = false;
    services = testing::graphics_services(platform);
  }
  void start_at(std::uint32_t s) { services->numbers.random_state = s; }
  // The state after n more draws from s.
  static std::uint32_t after(std::uint32_t s, int n) {
    Foresight f{s};
    for (int i = 0; i < n; ++i) f.fraction();
    return f.state;
  }
  std::uint8_t pixel(int x, int y) const { return pixel_at(services->screen.picture, x, y); }
  int lit_pixels() const {
    int n = 0;
    for (const std::uint8_t a : services->screen.picture.pixels) n += a != 0;
    return n;
  }
};

TEST_F(CascadeFixture, NoRuleFiresForADrugThatIsNoWholeNumber) {
  state.drug = 2.5;
  start_at(12345);
  EXPECT_FALSE(run_cascade(*services, state));
  EXPECT_EQ(services->numbers.random_state, after(12345, 8)) << "one test draw per rule";
  EXPECT_EQ(lit_pixels(), 0);
}

TEST_F(CascadeFixture, CircleRuleDrawsFromItsDrawsInOrder) {
  state.drug = 0;
  state.seed_number = 2;
  state.speed = 3;
  state.colorblind = 1;
  // The circle fires, and the whole circle lies inside the picture.
  const std::uint32_t s = find_state([](Foresight& f) {
    if (f.r(6) != 0) return false;
    const double cx = f.r(600), cy = f.r(600), radius = f.r(20) + 10;
    return cx - radius >= 0 && cx + radius <= 639 && cy - radius >= 0 && cy + radius <= 479;
  });
  Foresight f{s};
  f.r(6);
  const int cx = int(f.r(600)), cy = int(f.r(600));
  const int radius = int(f.r(20)) + ((0 + 3) + 2) * 2;
  const int colour = int(f.r(15)) + 1;
  start_at(s);
  EXPECT_TRUE(run_cascade(*services, state));
  EXPECT_EQ(services->numbers.random_state, f.state) << "test, centre x, centre y, radius, colour";
  for (const auto& [x, y] :
       {std::pair{cx + radius, cy}, {cx - radius, cy}, {cx, cy + radius}, {cx, cy - radius}}) {
    EXPECT_EQ(pixel(x, y), colour) << x << "," << y;
  }
  EXPECT_EQ(pixel(cx, cy), 0) << "an outline, not a disc";
}

TEST_F(CascadeFixture, LineRuleScalesTheFarEndByColorblindTimesSeed) {
  state.drug = 1;
  state.seed_number = 3;
  state.colorblind = 20;  // far end x = 60 + r(500); colours 20..34 all draw white
  const std::uint32_t s = find_state([](Foresight& f) {
    if (f.r(6) == 1 || f.r(11) != 1) return false;
    const double y1 = (f.r(600), f.r(600));
    const double x2 = 60 + f.r(500);
    return y1 < 480 && x2 < 640;
  });
  Foresight f{s};
  f.r(6), f.r(11);
  const int x1 = int(f.r(600)), y1 = int(f.r(600));
  const int x2 = 60 + int(f.r(500)), y2 = int(f.r(500));
  f.r(15);
  start_at(s);
  EXPECT_TRUE(run_cascade(*services, state));
  EXPECT_EQ(services->numbers.random_state, f.state);
  EXPECT_EQ(pixel(x1, y1), 15);
  EXPECT_EQ(pixel(x2, y2), 15);
}

TEST_F(CascadeFixture, BoxRuleDrawsAnOutlineFromItsCorners) {
  state.drug = 2;
  const std::uint32_t s = find_state([](Foresight& f) {
    if (f.r(6) == 2 || f.r(11) == 2 || f.r(16) != 2) return false;
    const double x1 = f.r(750), y1 = f.r(750), x2 = f.r(500), y2 = f.r(500);
    const double colour = f.r(15);
    return x1 < 640 && y1 < 480 && std::abs(x1 - x2) > 2 && std::abs(y1 - y2) > 2 && colour > 0;
  });
  Foresight f{s};
  f.r(6), f.r(11), f.r(16);
  const int x1 = int(f.r(750)), y1 = int(f.r(750)), x2 = int(f.r(500)), y2 = int(f.r(500));
  const int colour = int(f.r(15));
  start_at(s);
  EXPECT_TRUE(run_cascade(*services, state));
  EXPECT_EQ(services->numbers.random_state, f.state);
  EXPECT_EQ(pixel(x1, y1), colour);
  EXPECT_EQ(pixel(x2, y2), colour);
  EXPECT_EQ(pixel(x1, y2), colour);
  EXPECT_EQ(pixel(x2, y1), colour);
  EXPECT_EQ(pixel((x1 + x2) / 2, (y1 + y2) / 2), 0);
}

TEST_F(CascadeFixture, SweepLineCreepsDownAndSpansTheWidth) {
  state.drug = 20;  // of the first four rules only the sweep can fire
  state.sweep_level = 100;
  const std::uint32_t s = find_state([](Foresight& f) {
    f.r(6), f.r(11), f.r(16);
    if (f.r(50) != 20) return false;
    const double step = f.r(7);
    return step > 0 && f.r(1000) != 20 && f.r(15) > 0;
  });
  Foresight f{s};
  f.r(6), f.r(11), f.r(16), f.r(50);
  const int level = 100 + int(f.r(7));
  f.r(1000);
  const int colour = int(f.r(15));
  start_at(s);
  EXPECT_TRUE(run_cascade(*services, state));
  EXPECT_EQ(state.sweep_level, level);
  EXPECT_EQ(pixel(0, level), 0);
  EXPECT_EQ(pixel(1, level), colour);
  EXPECT_EQ(pixel(639, level), colour);
  EXPECT_EQ(lit_pixels(), 639);
}

TEST_F(CascadeFixture, SweepResetFallsThroughToTheLaterRules) {
  state.drug = 7;
  state.sweep_level = 300;
  const std::uint32_t s = find_state([](Foresight& f) {
    return f.r(6) != 7 && f.r(11) != 7 && f.r(16) != 7 && f.r(50) == 7 && (f.r(7), true) &&
           f.r(1000) == 7 && f.r(10000) != 7 && f.r(9999999.0) != 7 && f.r(50000.0) != 7 &&
           f.r(20000) != 7;
  });
  start_at(s);
  EXPECT_FALSE(run_cascade(*services, state));
  EXPECT_EQ(state.sweep_level, 0);
  EXPECT_EQ(services->numbers.random_state, after(s, 10)) << "four tests, step, reset, four tests";
  EXPECT_EQ(lit_pixels(), 0);
}

TEST_F(CascadeFixture, CreditRuleWritesAtItsRandomCellInARandomColour) {
  state.drug = 5000;
  const std::uint32_t s = find_state([](Foresight& f) {
    f.r(6), f.r(11), f.r(16), f.r(50);
    return f.r(10000) == 5000 && (f.fraction(), f.fraction(), f.r(15) > 0);
  });
  Foresight f{s};
  for (const double range : {6.0, 11.0, 16.0, 50.0, 10000.0}) f.r(range);
  const int row = int(std::floor(f.fraction() * 23 + 1));
  const int column = int(std::floor(f.fraction() * 40 + 1));
  const int colour = int(f.r(15));
  start_at(s);
  EXPECT_TRUE(run_cascade(*services, state));
  EXPECT_EQ(services->numbers.random_state, f.state);
  EXPECT_EQ(services->text.text_color, colour);
  EXPECT_EQ(services->text.row, row + 1);
  EXPECT_EQ(services->text.column, 1);
  // Opaque cells: the band of 35 cells holds the text's pixels and nothing past it.
  int lit_in_band = 0;
  for (int y = 16 * (row - 1); y < 16 * row; ++y)
    for (int x = 8 * (column - 1); x < 8 * (column - 1 + 35); ++x) lit_in_band += pixel(x, y) != 0;
  EXPECT_GT(lit_in_band, 0);
  EXPECT_EQ(lit_in_band, lit_pixels());
}

TEST_F(CascadeFixture, DrugChangeRuleWritesItsMessageAndPicksANewDrug) {
  state.drug = 30000;
  const std::uint32_t s = find_state([](Foresight& f) {
    for (const double range : {6.0, 11.0, 16.0, 50.0, 10000.0, 9999999.0}) f.r(range);
    return f.r(50000.0) == 30000;
  });
  Foresight f{s};
  for (const double range : {6.0, 11.0, 16.0, 50.0, 10000.0, 9999999.0, 50000.0}) f.r(range);
  f.fraction(), f.fraction();
  const int colour = int(f.r(15));
  const int drug = int(f.r(15));
  start_at(s);
  EXPECT_TRUE(run_cascade(*services, state));
  EXPECT_EQ(state.drug, drug);
  EXPECT_EQ(services->text.text_color, colour);
  EXPECT_EQ(services->numbers.random_state, f.state);
}

TEST_F(CascadeFixture, ClearRuleBlanksThePictureAndHomesTheCursor) {
  state.drug = 5000000;
  const std::uint32_t s = find_state([](Foresight& f) {
    for (const double range : {6.0, 11.0, 16.0, 50.0, 10000.0}) f.r(range);
    return f.r(9999999.0) == 5000000;
  });
  draw_line(*services, 0, 0, 639, 479, 12);
  services->text.row = 9;
  start_at(s);
  EXPECT_TRUE(run_cascade(*services, state));
  EXPECT_EQ(lit_pixels(), 0);
  EXPECT_EQ(services->text.row, 1);
  EXPECT_EQ(services->text.column, 1);
}

TEST_F(CascadeFixture, BurstCountsItsCommandsAndDrawsFourThousandLines) {
  state.drug = 15000;
  state.command_count = 1;
  const std::uint32_t s = find_state([](Foresight& f) {
    for (const double range : {6.0, 11.0, 16.0, 50.0, 10000.0, 9999999.0, 50000.0}) f.r(range);
    return f.r(20000) == 15000;
  });
  start_at(s);
  EXPECT_TRUE(run_cascade(*services, state));
  EXPECT_EQ(state.command_count, 4001);
  EXPECT_EQ(state.burst_index, 4001);
  EXPECT_EQ(services->numbers.random_state, after(s, 8 + 4000 * 5));
  EXPECT_GT(lit_pixels(), 10000);
}

TEST_F(CascadeFixture, BurstAddsItsCommandsBeforeALineCanStopTheProgram) {
  state.drug = 15000;
  state.colorblind = 32767;  // the first colour above 32767 overflows
  const std::uint32_t s = find_state([](Foresight& f) {
    for (const double range : {6.0, 11.0, 16.0, 50.0, 10000.0, 9999999.0, 50000.0}) f.r(range);
    return f.r(20000) == 15000 && (f.r(700), f.r(700), f.r(200), f.r(200), f.r(15) > 0);
  });
  start_at(s);
  int status = -1;
  try {
    run_cascade(*services, state);
  } catch (const ProcessEnded& ended) {
    status = ended.status;
  }
  EXPECT_EQ(status, 6);
  EXPECT_EQ(state.command_count, 4000);
  EXPECT_EQ(state.burst_index, 1);
  EXPECT_EQ(lit_pixels(), 0);
  EXPECT_NE(platform.stdout_text.find("Overflow in module QUOMBEL  at address 0002:"),
            std::string::npos)
      << platform.stdout_text;
}

// Circles whose radius the drawing refuses: the stop names the cascade's call.
TEST_F(CascadeFixture, CircleRadiusOutOfRangeStopsTheProgram) {
  struct Case {
    Single seed_number, speed;
    int status;
  };
  for (const Case c : {Case{200, 0, 6}, Case{-1, 3, 5}}) {
    MemoryPlatform p;
    p.stdout_console = false;
    auto sv = testing::graphics_services(p);
    DemoState st;
    st.seed_number = c.seed_number;
    st.speed = c.speed;
    // seed -1, speed 3: radius r(20) - 2, negative for a random term of 0 or 1.
    sv->numbers.random_state =
        find_state([](Foresight& f) { return f.r(6) == 0 && (f.r(600), f.r(600), f.r(20) < 2); });
    int status = -1;
    try {
      run_cascade(*sv, st);
    } catch (const ProcessEnded& ended) {
      status = ended.status;
    }
    EXPECT_EQ(status, c.status) << "seed " << c.seed_number;
    EXPECT_NE(p.stdout_text.find("at address 0002:"), std::string::npos) << p.stdout_text;
  }
}

// A shape colour that overflows names the rule whose draw it was.
TEST_F(CascadeFixture, ColourOverflowNamesTheRuleThatDrew) {
  state.colorblind = 40000;
  std::string lines[2];
  for (const int drug : {1, 2}) {  // the line rule, then the box rule
    MemoryPlatform p;
    p.stdout_console = false;
    auto sv = testing::graphics_services(p);
    DemoState st = state;
    st.drug = Single(drug);
    sv->numbers.random_state = find_state([drug](Foresight& f) {
      return f.r(6) != drug && (drug == 1 ? f.r(11) == 1 : (f.r(11) != 2 && f.r(16) == 2));
    });
    try {
      run_cascade(*sv, st);
    } catch (const ProcessEnded& ended) {
      EXPECT_EQ(ended.status, 6);
    }
    lines[drug - 1] = p.stdout_text;
  }
  EXPECT_NE(lines[0].find("Overflow in module QUOMBEL  at address 0002:"), std::string::npos);
  EXPECT_NE(lines[0], lines[1]);
}

}  // namespace
}  // namespace quombel
