// Turning the picture into window pixels, next to a plain memcpy of the
// frame's bytes at the same size, measured in the same run so that their
// ratios can be compared.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/frame/frame_convert.h"
#include "services/screen/picture.h"

namespace quombel {
namespace {

constexpr int kTextRowHeight = 16;

std::vector<std::uint8_t> random_picture() {
  std::mt19937 random(5);
  std::vector<std::uint8_t> picture(kPictureWidth * kPictureHeight);
  for (std::uint8_t& a : picture) a = static_cast<std::uint8_t>(random() % 16);
  return picture;
}

FramePalette palette() {
  FramePalette colours{};
  for (std::uint32_t i = 0; i < 16; ++i) colours[i] = 0xFF000000u | (i * 0x111111u);
  return colours;
}

// A window of exactly scale times the picture.
struct Frame {
  int scale;
  std::vector<std::uint32_t> pixels;
  explicit Frame(int s)
      : scale(s), pixels(static_cast<std::size_t>(kPictureWidth) * kPictureHeight * s * s) {}
  PixelTarget target() {
    return PixelTarget{pixels.data(), kPictureWidth * scale, kPictureWidth * scale,
                       kPictureHeight * scale};
  }
  ScreenRect place() const { return picture_rect(kPictureWidth * scale, kPictureHeight * scale); }
  std::size_t bytes() const { return pixels.size() * sizeof(std::uint32_t); }
};

void BM_FullFrame(benchmark::State& state) {
  const std::vector<std::uint8_t> picture = random_picture();
  const FramePalette colours = palette();
  Frame frame(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    draw_picture_rows(picture.data(), colours, RowBand{0, kPictureHeight}, frame.place(),
                      frame.target());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(frame.bytes() * state.iterations()));
}
BENCHMARK(BM_FullFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The floor: the finished frame's bytes copied once.
void BM_FullFrame_BaselineMemcpy(benchmark::State& state) {
  Frame from(static_cast<int>(state.range(0)));
  Frame to(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::memcpy(to.pixels.data(), from.pixels.data(), to.bytes());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(to.bytes() * state.iterations()));
}
BENCHMARK(BM_FullFrame_BaselineMemcpy)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// What a frame costs when nothing changed: the rows compared with the copy
// last shown, none of them stamped since, as the program finds them.
void BM_FindChangedRows_NoneChanged(benchmark::State& state) {
  const std::vector<std::uint8_t> picture = random_picture();
  std::vector<std::uint8_t> shown = picture;
  const std::array<std::uint32_t, kRowStamps> stamps{};
  SeenRows seen;
  seen.known = true;
  RowBands bands{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        take_changed_rows(picture.data(), shown.data(), bands, {stamps.data(), &seen}));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FindChangedRows_NoneChanged)->Unit(benchmark::kMicrosecond);

// One text row (16 rows of pixels) changed and stamped, as the text service
// stamps the rows it writes: found, taken and drawn.
void BM_OneTextRowChanged(benchmark::State& state) {
  const auto picture = std::make_unique<Picture>();
  const std::vector<std::uint8_t> random = random_picture();
  std::copy(random.begin(), random.end(), picture->pixels.begin());
  std::uint8_t* const pixels = picture->pixels.data();
  std::vector<std::uint8_t> shown = random;
  SeenRows seen;
  const FramePalette colours = palette();
  Frame frame(static_cast<int>(state.range(0)));
  RowBands bands{};
  for (auto _ : state) {
    for (int y = 160; y < 160 + kTextRowHeight; ++y) pixels[y * kPictureWidth + 9] ^= 1;
    mark_rows_written(*picture, 160, 160 + kTextRowHeight);
    const int taken =
        take_changed_rows(pixels, shown.data(), bands, {picture->row_stamps.data(), &seen});
    for (int i = 0; i < taken; ++i) {
      draw_picture_rows(pixels, colours, bands[i], frame.place(), frame.target());
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OneTextRowChanged)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quombel
