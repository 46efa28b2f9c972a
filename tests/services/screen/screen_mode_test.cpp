/*
 * Checks the palette, the switch from the start-up text screen to graphics, and clearing on either
 * screen. The StartUp tests begin with graphics off and call enter_graphics_mode themselves, while
 * the ClearScreen tests begin with the graphics screen up. Both observe the results through the
 * in-memory platform's counters, flags and captured text, and through the picture and cursor held
 * in Services. Calls that stop the program are run through exit_status_of, so the test can go on
 * and inspect what they left.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "screen_rig.h"
#include "services/screen/key_labels.h"
#include "services/screen/screen_mode.h"
#include "services/screen/text.h"
#include "support/screen_reader.h"

namespace quombel::testing {
namespace {

TEST(Palette, IsTheSixteenColoursOnTheDisplaysScale) {
  // The colours at the 0..63 intensities, scaled to 0..255.
  const std::vector<std::array<int, 3>> intensities = {
      {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
      {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
      {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (std::size_t a = 0; a < 16; ++a) {
    // Maps 21 to 85, 42 to 170 and 63 to 255.
    const auto scaled = [](int v) { return static_cast<int>(std::lround(v * 255.0 / 63.0)); };
    EXPECT_EQ(kPalette[a].red, scaled(intensities[a][0])) << a;
    EXPECT_EQ(kPalette[a].green, scaled(intensities[a][1])) << a;
    EXPECT_EQ(kPalette[a].blue, scaled(intensities[a][2])) << a;
  }
}

// Services on the start-up text screen.
class StartUp : public ::testing::Test {
 protected:
  // Only the stop service is started, so graphics_on is still false when a test begins. The two
  // flags are cleared first so that a stop's message lands in stdout_text, where the tests read
  // it.
  void SetUp() override {
    platform.text_to_screen = false;
    platform.answers_as_keys = false;
    services = std::make_unique<Services>(platform);
    start_stop_service(*services);
  }
  MemoryPlatform platform;
  std::unique_ptr<Services> services;
};

TEST_F(StartUp, ClearBlanksTheTextScreenAndTheRestoreWaitsForGraphics) {
  clear_screen(*services);
  EXPECT_EQ(platform.blank_count, 1);
  ASSERT_TRUE(services->stop.screen_restore);
  // With graphics still off, the restore must neither close a display nor bring back the text
  // screen; the same call after enter_graphics_mode does both.
  services->stop.screen_restore();
  EXPECT_EQ(platform.restore_text_count, 0);
  EXPECT_FALSE(platform.display_closed);

  enter_graphics_mode(*services);
  services->stop.screen_restore();
  EXPECT_TRUE(platform.display_closed);
  EXPECT_EQ(platform.restore_text_count, 1);
}

TEST_F(StartUp, GraphicsModeShowsTheBlankPictureWithThePalette) {
  // Leaves a stray pixel, colour and row behind, so the checks below prove that entering graphics
  // mode resets them.
  services->screen.picture.pixels[1234] = 7;
  services->text.text_color = 3;
  services->text.row = 9;
  enter_graphics_mode(*services);
  EXPECT_TRUE(services->screen.graphics_on);
  EXPECT_TRUE(platform.display_open);
  // The display gets the addresses of the live pixels and revision, not copies, so later drawing
  // reaches it without another hand-over.
  EXPECT_EQ(platform.source.attributes, services->screen.picture.pixels.data());
  EXPECT_EQ(platform.source.revision, &services->screen.picture.revision);
  for (std::size_t a = 0; a < 16; ++a) EXPECT_EQ(platform.source.palette[a].blue, kPalette[a].blue);
  EXPECT_TRUE(lit_pixels(services->screen.picture).empty());
  EXPECT_EQ(services->text.row, 1);
  EXPECT_EQ(services->text.column, 1);
  EXPECT_EQ(services->text.text_color, 15);
  EXPECT_EQ(services->screen.font.glyphs['A'], test_font().glyphs['A']);
  ASSERT_TRUE(services->stop.screen_restore);
  ASSERT_TRUE(services->stop.console_output);

  // A second call changes nothing.
  draw_line(*services, 0, 0, 9, 0, 2);
  locate(*services, 5, 6);
  // A copy, taken after the line is drawn: a second call that blanked the picture would differ
  // from it, and one that homed the cursor would lose 5,6.
  const auto pixels = services->screen.picture.pixels;
  enter_graphics_mode(*services);
  EXPECT_TRUE(services->screen.picture.pixels == pixels);
  EXPECT_EQ(services->text.row, 5);
  EXPECT_EQ(services->text.column, 6);
  EXPECT_EQ(std::count(platform.log.begin(), platform.log.end(), "open_display"), 1);
}

TEST_F(StartUp, NoDisplayStopsWithError5AndLeavesTheTextScreen) {
  platform.display_available = false;
  // Passed to the call and used again for the expected message, so both name the same place.
  const auto site = std::source_location::current();
  EXPECT_EQ(exit_status_of([&] { enter_graphics_mode(*services, site); }), 5);
  EXPECT_EQ(platform.stderr_text, "no display in this test\n");
  EXPECT_EQ(platform.stdout_text,
            "\r\n" + error_line(5, location_of(services->stop, site)) + "\r\n");
  // The failed switch must leave graphics_on false and must not run the restore steps, as no
  // display was ever opened.
  EXPECT_FALSE(services->screen.graphics_on);
  EXPECT_FALSE(platform.display_closed);
  EXPECT_EQ(platform.restore_text_count, 0);
}

TEST_F(StartUp, DrawingBeforeGraphicsModeIsAnIllegalCall) {
  const std::vector<std::function<void(const std::source_location&)>> calls = {
      [&](const auto& site) { draw_line(*services, 0, 0, 5, 5, 1, site); },
      [&](const auto& site) { draw_box(*services, 0, 0, 5, 5, 1, site); },
      [&](const auto& site) { draw_circle(*services, 9, 9, 5, 1, site); },
  };
  for (const auto& call : calls) {
    const auto site = std::source_location::current();
    // The calls share one platform, so without this the second message would be appended to the
    // first and the comparison would fail.
    platform.stdout_text.clear();
    EXPECT_EQ(exit_status_of([&] { call(site); }), 5);
    EXPECT_EQ(platform.stdout_text,
              "\r\n" + error_line(5, location_of(services->stop, site)) + "\r\n");
  }
  EXPECT_TRUE(lit_pixels(services->screen.picture).empty());
}

using ClearScreen = ScreenTest;

TEST_F(ClearScreen, BlanksEverythingHomesTheCursorAndKeepsTheColour) {
  set_text_color(*services, 4);
  locate(*services, 30, 70);
  print_string(*services, "bottom", false);
  draw_circle(*services, 320, 240, 200, 12);
  // Read after the drawing, so that only clear_screen can account for the higher revision.
  const std::uint32_t before = picture().revision;
  clear_screen(*services);
  EXPECT_TRUE(lit().empty());
  EXPECT_GT(picture().revision, before);
  EXPECT_EQ(services->text.row, 1);
  EXPECT_EQ(services->text.column, 1);
  // Clearing keeps colour 4, whereas entering graphics mode sets the colour to 15.
  EXPECT_EQ(services->text.text_color, 4);
  EXPECT_EQ(platform.blank_count, 0) << "the terminal is not touched on the graphics screen";
}

TEST_F(ClearScreen, RedrawsTheKeyLabelsWhenTheyAreOn) {
  toggle_key_labels(*services);
  // At 16 pixels a text row, y 470 falls in row 30 (464 to 479), the labels' own row. The labels
  // read back correctly only if that row is blanked before they are redrawn.
  draw_line(*services, 0, 470, 639, 470, 2);
  clear_screen(*services);
  // Labels start eight columns apart, so the 2 is in column 9.
  EXPECT_EQ(row_text(*services, 30).substr(0, 10), "1       2 ");
  for (int row = 1; row <= 29; ++row) EXPECT_EQ(row_text(*services, row), "") << row;
  // Drawing the labels in row 30 must not leave the cursor there.
  EXPECT_EQ(services->text.row, 1);
  EXPECT_EQ(services->text.column, 1);
}

}  // namespace
}  // namespace quombel::testing
