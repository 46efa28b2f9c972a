// The window on SDL's dummy video driver, named explicitly as a user may:
// it draws into memory, where the shown pixels can be read back. Both ways of
// drawing are run: the window's own surface (what a machine without a GPU
// gets) and a renderer, here SDL's software one named as a user may.

#include "platform/desktop/window/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/frame/window_scale.h"
#include "support/gif_frames.h"

namespace quombel {
namespace {

// A picture byte is an index into this table. All sixteen entries differ, so a pixel drawn with
// the wrong index always shows as a wrong colour.
constexpr std::array<Rgb, 16> kTestPalette = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

// The test parameter. SetUp turns it into environment variables, and the screen helpers then go by
// window.renderer instead.
enum class Path { surface, renderer };

// The window is given pointers to picture and revision, not new copies for each frame. A test
// therefore changes the bytes in place, raises revision and refreshes. picture must not be resized
// while the window is open, as that could move its bytes.
struct DummyWindow : ::testing::TestWithParam<Path> {
  std::vector<std::uint8_t> picture = std::vector<std::uint8_t>(kPictureWidth * kPictureHeight);
  std::uint32_t revision = 1;
  SdlWindow window;
  std::deque<KeyPress> keys;

  // The variables must be set before open_window, since SDL reads them when it picks its drivers.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (GetParam() == Path::renderer) setenv("SDL_RENDER_DRIVER", "software", 1);
    // Sixteen stripes of 40 columns, one per colour, and a white top-left pixel.
    for (int y = 0; y < kPictureHeight; ++y) {
      // Columns 0 to 39 give 0, columns 40 to 79 give 1, and column 639 gives 15.
      for (int x = 0; x < kPictureWidth; ++x) picture[y * kPictureWidth + x] = std::uint8_t(x / 40);
    }
    // Without this the corner would be colour 0 like the rest of its stripe, and a picture shifted
    // by a pixel would be harder to notice.
    picture[0] = 15;
    std::string reason;
    ASSERT_TRUE(open_window(window, source(), reason)) << reason;
    // Makes sure that the wanted way of drawing is in use, or both parameters could end up testing
    // the same one.
    ASSERT_EQ(window.renderer != nullptr, GetParam() == Path::renderer);
  }

  // Runs after a failed SetUp too, and after a test that has closed the window itself, so
  // close_window has to accept a window that is not open. The variables are removed so that a
  // Surface test does not inherit the renderer driver of an earlier test.
  void TearDown() override {
    close_window(window);
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
  }

  // New colours at random places of these rows.
  void scribble_rows(std::mt19937& random, int first_row, int rows) {
    for (int y = first_row; y < first_row + rows; ++y) {
      // Column 0 is always written, then every step is 1 to 7 columns. The generators have fixed
      // seeds, so a failing run can be repeated.
      for (int x = 0; x < kPictureWidth; x += 1 + int(random() % 7)) {
        picture[y * kPictureWidth + x] = std::uint8_t(random() % 16);
      }
    }
    ++revision;
  }

  DisplaySource source() {
    DisplaySource s;
    s.attributes = picture.data();
    s.revision = &revision;
    s.palette = kTestPalette;
    return s;
  }

  // What the window shows, as 0xRRGGBB a pixel, row after row.
  std::vector<Uint32> screen(int& width, int& height) {
    SDL_GetWindowSize(window.window, &width, &height);
    std::vector<Uint32> pixels(static_cast<std::size_t>(width) * height);
    // SDL does not allow a window's surface to be used together with a renderer on the same
    // window, so the pixels are fetched by whichever way the window draws.
    if (window.renderer != nullptr) {
      EXPECT_EQ(SDL_RenderReadPixels(window.renderer, nullptr, SDL_PIXELFORMAT_RGB888,
                                     pixels.data(), width * 4),
                0)
          << SDL_GetError();
    } else {
      SDL_Surface* surface = SDL_GetWindowSurface(window.window);
      // The surface has its own pixel format and may pad its rows, hence its own pitch. The result
      // is packed at 4 bytes a pixel.
      EXPECT_EQ(SDL_ConvertPixels(width, height, surface->format->format, surface->pixels,
                                  surface->pitch, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4),
                0)
          << SDL_GetError();
    }
    return pixels;
  }

  Rgb shown_at(int x, int y) {
    int width = 0;
    int height = 0;
    // The index uses the width that screen() fills in. This relies on C++17, where the expression
    // before the brackets is evaluated before the one inside them.
    const Uint32 pixel = screen(width, height)[y * width + x];
    return Rgb{std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel)};
  }

  // Every screen pixel is the picture's colour where it stands, magnified,
  // and black on the border.
  void expect_exact_picture(const char* when) {
    int width = 0;
    int height = 0;
    const std::vector<Uint32> pixels = screen(width, height);
    const ScreenRect place = picture_rect(width, height);
    // The picture must fit at least once: a scale of 0 would divide by zero below.
    const int scale = place.width / kPictureWidth;
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool inside =
            x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
        Rgb want{0, 0, 0};
        if (inside) {
          // Integer division maps each block of screen pixels back to one picture pixel. At scale
          // 2, a screen column 81 to the right of place.x gives picture column 40.
          want =
              kTestPalette[picture[(y - place.y) / scale * kPictureWidth + (x - place.x) / scale]];
        }
        const Uint32 want_pixel = (Uint32{want.red} << 16) | (Uint32{want.green} << 8) | want.blue;
        // The mask drops the top byte, which carries no colour in this format. The count goes up
        // only on a mismatch, and only the first three are printed, so a wholly wrong screen does
        // not flood the log.
        if ((pixels[y * width + x] & 0xFFFFFF) != want_pixel && ++wrong <= 3) {
          ADD_FAILURE() << when << ": pixel " << x << "," << y << " is " << std::hex
                        << pixels[y * width + x] << ", not " << want_pixel;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << when;
  }

  // Empties SDL's queue into the window. Tests call it after SDL_SetWindowSize so that the window
  // has handled the resize before it is refreshed.
  void take_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) handle_window_event(window, event, keys);
  }
};

void expect_colour(Rgb got, Rgb want, const char* where) {
  EXPECT_EQ(got.red, want.red) << where;
  EXPECT_EQ(got.green, want.green) << where;
  EXPECT_EQ(got.blue, want.blue) << where;
}

TEST_P(DummyWindow, ShowsThePaletteExactlyAndMagnifiesByWholeFactors) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window.window, &width, &height);
  ASSERT_EQ(width % kPictureWidth, 0);
  ASSERT_EQ(width / kPictureWidth, height / kPictureHeight);

  SDL_SetWindowSize(window.window, 1300, 1000);  // room for twice the picture, and a border
  take_events();
  refresh_window(window, std::chrono::steady_clock::now(), Refresh::at_once);
  const ScreenRect place = picture_rect(1300, 1000);
  ASSERT_EQ(place.width, 1280);
  expect_colour(shown_at(2, 2), Rgb{0, 0, 0}, "border");
  // At scale 2 the corner pixel covers screen columns 0 and 1 of the picture, so offset 1 is its
  // last column and offset 2 already belongs to its neighbour.
  expect_colour(shown_at(place.x + 1, place.y + 1), kTestPalette[15], "the top-left picture pixel");
  expect_colour(shown_at(place.x + 2, place.y), kTestPalette[0], "its right neighbour");
  for (int colour = 0; colour < 16; ++colour) {
    // The last and the first screen pixel of each stripe: sharp edges, no blending.
    const int left = place.x + colour * 80;
    expect_colour(shown_at(left, place.y + 500), kTestPalette[colour], "stripe start");
    expect_colour(shown_at(left + 79, place.y + 501), kTestPalette[colour], "stripe end");
  }
}

TEST_P(DummyWindow, RedrawsOnlyWhenThePictureOrTheWindowChanged) {
  const MonotonicTime opened = window.pace.last_shown;
  // Even at_once, a full second later, draws nothing while the revision is the one already shown.
  refresh_window(window, opened + std::chrono::seconds(1), Refresh::at_once);
  EXPECT_EQ(window.pace.last_shown, opened) << "nothing changed, nothing drawn";

  ++revision;
  // The two refreshes bracket the frame period: 5 ms after the last frame is too early, 17 ms is
  // late enough.
  refresh_window(window, opened + std::chrono::milliseconds(5), Refresh::when_due);
  EXPECT_EQ(window.pace.last_shown, opened) << "a change waits for the next frame";
  refresh_window(window, opened + std::chrono::milliseconds(17), Refresh::when_due);
  EXPECT_EQ(window.pace.shown_revision, revision);

  const MonotonicTime shown = window.pace.last_shown;
  ++revision;
  refresh_window(window, shown + std::chrono::milliseconds(1), Refresh::at_once);
  EXPECT_EQ(window.pace.shown_revision, revision) << "before a wait it is shown at once";

  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  handle_window_event(window, exposed, keys);
  const MonotonicTime before = window.pace.last_shown;
  // The revision has not moved since the last refresh, so only the exposure can cause this
  // drawing.
  refresh_window(window, before + std::chrono::seconds(1), Refresh::when_due);
  EXPECT_GT(window.pace.last_shown, before) << "an exposed window is drawn again";
}

TEST_P(DummyWindow, AChangedPictureIsDueAtTheEndOfTheFrame) {
  refresh_window(window, window.pace.last_shown + std::chrono::seconds(1), Refresh::at_once);
  EXPECT_EQ(window_refresh_due(window), std::nullopt) << "all is shown";
  const MonotonicTime shown = window.pace.last_shown;
  ++revision;
  EXPECT_EQ(window_refresh_due(window), shown + kFramePeriod);
  // A refresh exactly at the due time must already draw, or a caller that sleeps until then would
  // wake for nothing.
  refresh_window(window, shown + kFramePeriod, Refresh::when_due);
  EXPECT_EQ(window_refresh_due(window), std::nullopt);
  close_window(window);
  // On an open window this change would be due, so the empty answer can only come from the window
  // being closed.
  ++revision;
  EXPECT_EQ(window_refresh_due(window), std::nullopt) << "no window, nothing due";
}

// The event only sets a flag; acting on it is left to whoever reads close_requested.
TEST_P(DummyWindow, TheCloseButtonIsARequest) {
  EXPECT_FALSE(window.close_requested);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  handle_window_event(window, close, keys);
  EXPECT_TRUE(window.close_requested);
}

TEST_P(DummyWindow, OnlyChangedRowsAreDrawnAndNoPixelIsLeftStale) {
  std::mt19937 random(11);
  const auto scribble = [&](int first_row, int rows) { scribble_rows(random, first_row, rows); };
  MonotonicTime now = window.pace.last_shown;
  const auto show = [&] {
    // A second is far longer than a frame, so when_due never holds a change back here.
    now += std::chrono::seconds(1);
    refresh_window(window, now, Refresh::when_due);
  };
  for (const int scale : {1, 2}) {
    // Gives 660 x 490 and then 1300 x 970, so the picture fits exactly once or twice and a border
    // remains to be checked. At scale 2 each changed row must reach two screen rows.
    SDL_SetWindowSize(window.window, 640 * scale + 20, 480 * scale + 10);
    take_events();
    show();
    expect_exact_picture(scale == 1 ? "whole, once" : "whole, twice");
    scribble(0, 1);
    show();
    expect_exact_picture("the top row changed");
    scribble(100, 16);  // a text row
    scribble(300, 1);
    // The last picture row, where a range of changed rows that ends one too early would leave old
    // pixels.
    scribble(479, 1);
    show();
    expect_exact_picture("a text row and single rows changed");
    scribble(0, kPictureHeight);
    show();
    expect_exact_picture("every row changed");
    ++revision;  // counted, but the same pixels
    show();
    expect_exact_picture("nothing changed");
  }
}

TEST_P(DummyWindow, EachFrameShownIsRecordedAsShown) {
  // An array rather than a pointer to a literal, because mkdtemp writes the folder's final name
  // over the X's.
  char folder[] = "/tmp/quombel-window-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/run.gif";
  Recorder recording;
  std::string reason;
  ASSERT_TRUE(start_recorder(recording, path, reason)) << reason;
  window.recording = &recording;
  std::mt19937 random(12);
  MonotonicTime now = window.pace.last_shown;
  int frames = 0;
  // The file is read back after every step, while the recording is still running. The frame count
  // is a running total, and the callback overwrites last with each frame, so it ends up holding
  // the final one.
  const auto show = [&](const char* when, bool changed) {
    now += std::chrono::seconds(1);
    refresh_window(window, now, Refresh::when_due);
    EXPECT_TRUE(settle_recorder(recording, reason)) << reason;
    frames += changed ? 1 : 0;
    std::vector<std::uint8_t> last;
    const testing::GifFile file =
        testing::read_gif(path, [&last](const testing::GifFrame&,
                                        const std::vector<std::uint8_t>& shown) { last = shown; });
    EXPECT_EQ(file.fault, "") << when;
    EXPECT_EQ(file.frames, frames) << when;
    EXPECT_TRUE(last == picture) << when << ": the last frame is the picture";
  };
  scribble_rows(random, 0, 1);
  show("the top row changed: the whole picture, as the first frame", true);
  scribble_rows(random, 100, 16);
  scribble_rows(random, 479, 1);
  show("a text row and the bottom row changed", true);
  ++revision;
  // The raised revision alone must not add a frame: the file still holds two.
  show("the same pixels", false);
  SDL_SetWindowSize(window.window, 640 * 2 + 20, 480 * 2 + 10);
  take_events();
  scribble_rows(random, 200, 3);
  // The window is now 1300 x 970, yet the recorded frame must still equal the picture at its own
  // size.
  show("drawn whole at scale 2", true);
  finish_recorder(recording, now);
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, DummyWindow, ::testing::Values(Path::surface, Path::renderer),
                         [](const ::testing::TestParamInfo<Path>& info) {
                           // Names the variants in test output, which would otherwise be numbered
                           // 0 and 1.
                           return info.param == Path::surface ? "Surface" : "Renderer";
                         });

// One matching entry in the comma-separated list is enough: "x11,Dummy" names dummy through its
// second entry, while "x11" alone does not.
TEST(NamesVideoDriver, InAnyCaseAndInAList) {
  struct Case {
    const char* named;
    const char* driver;
    bool names;
  };
  const Case cases[] = {
      {"dummy", "dummy", true},     {"DUMMY", "dummy", true}, {"Offscreen", "offscreen", true},
      {"x11,Dummy", "dummy", true}, {"x11", "dummy", false},  {"wayland", "offscreen", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(names_video_driver(c.named, c.driver), c.names) << c.named << " " << c.driver;
  }
}

}  // namespace
}  // namespace quombel
