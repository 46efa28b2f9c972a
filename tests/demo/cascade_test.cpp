#include "demo/cascade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "demo/flow.h"
#include "platform/memory/memory_platform.h"
#include "services/numbers/random.h"
#include "services/screen/graphics.h"
#include "services/screen/picture.h"
#include "services/stop/stop.h"
#include "support/process_end.h"
#include "support/screen_reader.h"
#include "support/services_rig.h"

namespace quombel {
namespace {

// Services as the demonstration has them once it draws: graphics on, the
// stop's texts on standard output, the blocks of the error location known.
std::unique_ptr<Services> demo_services(MemoryPlatform& platform) {
  platform.text_to_screen = false;
  auto services = testing::graphics_services(platform);
  register_error_blocks(*services, kErrorBlocks);
  return services;
}

// The real generator on services of its own, for finding and counting draws.
struct Generator {
  MemoryPlatform platform;
  Services services{platform};

  // A draw as the rules make it: a whole number from 0 to range - 1.
  double r(double range) { return std::floor(static_cast<double>(rnd(services)) * range); }

  // The first state from which `wanted` holds for the coming draws.
  std::uint32_t find_state(const std::function<bool(Generator&)>& wanted) {
    for (std::uint32_t s = 0; s < (1u << 24); ++s) {
      services.numbers.random_state = s;
      if (wanted(*this)) return s;
    }
    ADD_FAILURE() << "no generator state gives these draws";
    return 0;
  }

  // The state n draws after s.
  std::uint32_t after(std::uint32_t s, int n) {
    services.numbers.random_state = s;
    for (int i = 0; i < n; ++i) rnd(services);
    return services.numbers.random_state;
  }
};

// The picture at the scale of the text grid, as a golden to compare: one
// character a cell, '.' for no ink, else the highest attribute in the cell in
// hex; only the rows of cells with ink, each after its number, trailing dots
// dropped. Exact pixels are pinned by picture_hash beside it.
std::string cell_map(const Picture& picture) {
  std::string map;
  for (int row = 1; row <= kBottomLine; ++row) {
    std::string line;
    for (int column = 1; column <= kTextColumns; ++column) {
      std::uint8_t top = 0;
      for (int y = kCellHeight * (row - 1); y < kCellHeight * row; ++y) {
        for (int x = kCellWidth * (column - 1); x < kCellWidth * column; ++x) {
          top = std::max(top, pixel_at(picture, x, y));
        }
      }
      line += top == 0 ? '.' : "0123456789ABCDEF"[top];
    }
    line.erase(line.find_last_not_of('.') + 1);
    if (line.empty()) continue;
    char number[8];
    std::snprintf(number, sizeof number, "%2d ", row);
    map += number + line + "\n";
  }
  return map;
}

// FNV-1a over every pixel.
std::uint64_t picture_hash(const Picture& picture) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::uint8_t a : picture.pixels) hash = (hash ^ a) * 1099511628211ull;
  return hash;
}

struct CascadeFixture : ::testing::Test {
  MemoryPlatform platform;
  std::unique_ptr<Services> services = demo_services(platform);
  DemoState state;
  Generator generator;

  void start_at(std::uint32_t s) { services->numbers.random_state = s; }
  const Picture& picture() const { return services->screen.picture; }
  int lit_pixels() const {
    int n = 0;
    for (const std::uint8_t a : picture().pixels) n += a != 0;
    return n;
  }
};

TEST_F(CascadeFixture, NoRuleFiresForADrugThatIsNoWholeNumber) {
  state.drug = 2.5;
  start_at(12345);
  EXPECT_FALSE(run_cascade(*services, state));
  EXPECT_EQ(services->numbers.random_state, generator.after(12345, 8)) << "one test draw per rule";
  EXPECT_EQ(lit_pixels(), 0);
}

// What each shape rule draws at a fixed generator state, as goldens.
TEST(CascadeGolden, EachShapeRuleDrawsItsPicture) {
  struct Case {
    const char* rule;
    DemoState state;
    std::uint32_t seed;
    int draws;  // the test draws of the rules before it and its own, then its own draws
    const char* map;
    std::uint64_t hash;
  };
  const auto with = [](Single drug, Single seed_number, Single colorblind, Single speed,
                       Single sweep_level) {
    DemoState s;
    s.drug = drug;
    s.seed_number = seed_number;
    s.colorblind = colorblind;
    s.speed = speed;
    s.sweep_level = sweep_level;
    return s;
  };
  const Case cases[] = {
      // Radius r(20) + (drug + speed + seed) x seed, colour r(15) + colorblind.
      {"circle", with(0, 2, 1, 3, 0), 56, 1 + 4,
       "17 ...............................CCCCC\n"
       "18 ...............................CC.CC\n"
       "19 ................................CCC\n",
       3935190564813097765u},
      // Far end x scaled by colorblind x seed; colours above 15 draw as 15.
      {"line", with(1, 3, 20, 0, 0), 14, 2 + 5,
       " 5 ..............FF\n"
       " 6 ...............F\n"
       " 7 ...............F\n"
       " 8 ...............FF\n"
       " 9 ................F\n"
       "10 ................FF\n"
       "11 .................F\n"
       "12 .................FF\n"
       "13 ..................F\n"
       "14 ..................F\n"
       "15 ..................FF\n"
       "16 ...................F\n"
       "17 ...................FF\n"
       "18 ....................F\n"
       "19 ....................FF\n"
       "20 .....................F\n"
       "21 .....................FF\n"
       "22 ......................F\n",
       10187095687697360468u},
      {"box", with(2, 0, 0, 0, 0), 74, 3 + 5,
       " 9 ....................1111111111111111111111111111111111111111111111111111111111\n"
       "10 ....................1........................................................1\n"
       "11 ....................1........................................................1\n"
       "12 ....................1........................................................1\n"
       "13 ....................1........................................................1\n"
       "14 ....................1........................................................1\n"
       "15 ....................1........................................................1\n"
       "16 ....................1........................................................1\n"
       "17 ....................1........................................................1\n"
       "18 ....................1........................................................1\n"
       "19 ....................1........................................................1\n"
       "20 ....................1........................................................1\n"
       "21 ....................1........................................................1\n"
       "22 ....................1........................................................1\n"
       "23 ....................1........................................................1\n"
       "24 ....................1........................................................1\n"
       "25 ....................1........................................................1\n"
       "26 ....................1........................................................1\n"
       "27 ....................1........................................................1\n"
       "28 ....................1........................................................1\n"
       "29 ....................1111111111111111111111111111111111111111111111111111111111\n",
       16634137557575269901u},
      // The sweep creeps down from 100 and spans x 1 to 639.
      {"sweep", with(20, 0, 0, 0, 100), 7, 4 + 3,
       " 7 99999999999999999999999999999999999999999999999999999999999999999999999999999999\n",
       15199900631770710188u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    MemoryPlatform platform;
    auto services = demo_services(platform);
    DemoState state = c.state;
    services->numbers.random_state = c.seed;
    EXPECT_TRUE(run_cascade(*services, state));
    EXPECT_EQ(services->numbers.random_state, Generator{}.after(c.seed, c.draws));
    EXPECT_EQ(cell_map(services->screen.picture), c.map);
    EXPECT_EQ(picture_hash(services->screen.picture), c.hash);
    if (std::string(c.rule) == "sweep") {
      EXPECT_EQ(state.sweep_level, 104) << "the new level";
    }
  }
}

TEST_F(CascadeFixture, SweepResetFallsThroughToTheLaterRules) {
  state.drug = 7;
  state.sweep_level = 300;
  const std::uint32_t s = generator.find_state([](Generator& g) {
    return g.r(6) != 7 && g.r(11) != 7 && g.r(16) != 7 && g.r(50) == 7 && (g.r(7), true) &&
           g.r(1000) == 7 && g.r(10000) != 7 && g.r(9999999.0) != 7 && g.r(50000.0) != 7 &&
           g.r(20000) != 7;
  });
  start_at(s);
  EXPECT_FALSE(run_cascade(*services, state));
  EXPECT_EQ(state.sweep_level, 0);
  EXPECT_EQ(services->numbers.random_state, generator.after(s, 10))
      << "four tests, step, reset, four tests";
  EXPECT_EQ(lit_pixels(), 0);
}

TEST_F(CascadeFixture, CreditRuleWritesAtItsRandomCellInARandomColour) {
  state.drug = 5000;
  start_at(27631);
  EXPECT_TRUE(run_cascade(*services, state));
  EXPECT_EQ(services->numbers.random_state, generator.after(27631, 5 + 3));
  // Row 16, column 40, colour 3; nothing else is drawn.
  for (int row = 1; row <= kBottomLine; ++row) {
    EXPECT_EQ(testing::row_text(*services, row),
              row == 16 ? std::string(39, ' ') + std::string(kCreditText) : "")
        << "row " << row;
  }
  EXPECT_EQ(services->text.text_color, 3);
  EXPECT_EQ(services->text.row, 17);
  EXPECT_EQ(services->text.column, 1);
}

TEST_F(CascadeFixture, DrugChangeRuleWritesItsMessageAndPicksANewDrug) {
  state.drug = 30000;
  start_at(30441);
  EXPECT_TRUE(run_cascade(*services, state));
  EXPECT_EQ(services->numbers.random_state, generator.after(30441, 7 + 3 + 1))
      << "seven tests, row, column, colour, the new drug";
  EXPECT_EQ(state.drug, 7);
  // Written in colour 0 at row 11: nothing shows.
  EXPECT_EQ(services->text.text_color, 0);
  EXPECT_EQ(services->text.row, 12);
  EXPECT_EQ(lit_pixels(), 0);
}

TEST_F(CascadeFixture, ClearRuleBlanksThePictureAndHomesTheCursor) {
  state.drug = 5000000;
  const std::uint32_t s = generator.find_state([](Generator& g) {
    for (const double range : {6.0, 11.0, 16.0, 50.0, 10000.0}) g.r(range);
    return g.r(9999999.0) == 5000000;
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
  start_at(10065);
  EXPECT_TRUE(run_cascade(*services, state));
  EXPECT_EQ(state.command_count, 4001);
  EXPECT_EQ(state.burst_index, 4001);
  EXPECT_EQ(services->numbers.random_state, generator.after(10065, 8 + 4000 * 5));
  EXPECT_EQ(lit_pixels(), 163452);
  EXPECT_EQ(picture_hash(picture()), 12342306958612248529u);
}

TEST_F(CascadeFixture, BurstAddsItsCommandsBeforeALineCanStopTheProgram) {
  state.drug = 15000;
  state.colorblind = 32767;  // the first colour above 32767 overflows
  const std::uint32_t s = generator.find_state([](Generator& g) {
    for (const double range : {6.0, 11.0, 16.0, 50.0, 10000.0, 9999999.0, 50000.0}) g.r(range);
    return g.r(20000) == 15000 && (g.r(700), g.r(700), g.r(200), g.r(200), g.r(15) > 0);
  });
  start_at(s);
  EXPECT_EQ(testing::exit_status_of([&] { run_cascade(*services, state); }), 6);
  EXPECT_EQ(state.command_count, 4000);
  EXPECT_EQ(state.burst_index, 1);
  EXPECT_EQ(lit_pixels(), 0);
  EXPECT_EQ(platform.stdout_text, "\r\nOverflow in module QUOMBEL  at address 0002:0089\r\n");
}

// Circles whose radius the drawing refuses: the stop names the cascade's call.
TEST(CascadeStops, CircleRadiusOutOfRangeStopsTheProgram) {
  struct Case {
    Single seed_number, speed;
    int status;
    const char* line;
  };
  // seed -1, speed 3: radius r(20) - 2, negative for a random term of 0 or 1.
  const std::uint32_t s = Generator{}.find_state(
      [](Generator& g) { return g.r(6) == 0 && (g.r(600), g.r(600), g.r(20) < 2); });
  for (const Case c :
       {Case{200, 0, 6, "\r\nOverflow in module QUOMBEL  at address 0002:0028\r\n"},
        Case{-1, 3, 5, "\r\nIllegal function call in module QUOMBEL  at address 0002:0028\r\n"}}) {
    MemoryPlatform platform;
    auto services = demo_services(platform);
    DemoState state;
    state.seed_number = c.seed_number;
    state.speed = c.speed;
    services->numbers.random_state = s;
    EXPECT_EQ(testing::exit_status_of([&] { run_cascade(*services, state); }), c.status);
    EXPECT_EQ(platform.stdout_text, c.line) << "seed " << c.seed_number;
  }
}

// A shape colour that overflows names the rule whose draw it was.
TEST(CascadeStops, ColourOverflowNamesTheRuleThatDrew) {
  struct Case {
    int drug;  // the line rule, then the box rule
    const char* line;
  };
  for (const Case c : {Case{1, "\r\nOverflow in module QUOMBEL  at address 0002:0046\r\n"},
                       Case{2, "\r\nOverflow in module QUOMBEL  at address 0002:004D\r\n"}}) {
    MemoryPlatform platform;
    auto services = demo_services(platform);
    DemoState state;
    state.colorblind = 40000;
    state.drug = Single(c.drug);
    services->numbers.random_state = Generator{}.find_state([&](Generator& g) {
      return g.r(6) != c.drug && (c.drug == 1 ? g.r(11) == 1 : (g.r(11) != 2 && g.r(16) == 2));
    });
    EXPECT_EQ(testing::exit_status_of([&] { run_cascade(*services, state); }), 6);
    EXPECT_EQ(platform.stdout_text, c.line) << "drug " << c.drug;
  }
}

}  // namespace
}  // namespace quombel
