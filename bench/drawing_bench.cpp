// Costs of the drawing services next to the plain memory writes of the same
// pixels, measured in the same run so that their ratios can be compared.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/memory/memory_platform.h"
#include "services/screen/circle_walk.h"
#include "services/screen/graphics.h"
#include "services/screen/picture.h"
#include "services/screen/screen_mode.h"
#include "services/screen/segment.h"
#include "services/screen/text.h"
#include "services/services.h"

namespace quombel {
namespace {

struct Line {
  Single x1, y1, x2, y2;
  std::int16_t colour;
};

// Services with the graphics screen up, on the in-memory platform.
struct Rig {
  MemoryPlatform platform;
  std::unique_ptr<Services> services;
  Rig() : services(std::make_unique<Services>(platform)) { enter_graphics_mode(*services); }
  Picture& picture() { return services->screen.picture; }
};

// The burst rule's lines: starts anywhere in 0..699, ends up to 199 further.
std::vector<Line> burst_lines() {
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> start(0, 699);
  std::uniform_int_distribution<int> length(0, 199);
  std::uniform_int_distribution<int> colour(0, 15);
  std::vector<Line> lines(4000);
  for (Line& line : lines) {
    line.x1 = Single(start(random));
    line.y1 = Single(start(random));
    line.x2 = line.x1 + Single(length(random));
    line.y2 = line.y1 + Single(length(random));
    line.colour = static_cast<std::int16_t>(colour(random));
  }
  return lines;
}

// Lines whose ends lie far outside the picture on every side.
std::vector<Line> long_lines() {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> far(-30000, 30000);
  std::vector<Line> lines;
  while (lines.size() < 1000) {
    const Line line{Single(far(random)), Single(far(random)), Single(far(random)),
                    Single(far(random)), 12};
    if (clip_segment({std::int64_t(line.x1), std::int64_t(line.y1)},
                     {std::int64_t(line.x2), std::int64_t(line.y2)})) {
      lines.push_back(line);
    }
  }
  return lines;
}

// A plain run of pixels with the same start and length as each visible line.
struct Run {
  std::size_t start;
  std::size_t length;
};

std::vector<Run> runs_of(const std::vector<Line>& lines) {
  std::vector<Run> runs;
  for (const Line& line : lines) {
    const auto inside = clip_segment({std::int64_t(line.x1), std::int64_t(line.y1)},
                                     {std::int64_t(line.x2), std::int64_t(line.y2)});
    if (!inside) continue;
    const std::int64_t dx = std::abs(inside->to.x - inside->from.x);
    const std::int64_t dy = std::abs(inside->to.y - inside->from.y);
    const std::size_t length = static_cast<std::size_t>(std::max(dx, dy) + 1);
    const std::size_t start =
        static_cast<std::size_t>(inside->from.y * kPictureWidth + inside->from.x);
    runs.push_back({std::min(start, kPictureWidth * kPictureHeight - length), length});
  }
  return runs;
}

std::size_t pixel_count(const std::vector<Run>& runs) {
  std::size_t total = 0;
  for (const Run& run : runs) total += run.length;
  return total;
}

void draw_all(benchmark::State& state, const std::vector<Line>& lines) {
  Rig rig;
  const std::size_t pixels = pixel_count(runs_of(lines));
  for (auto _ : state) {
    for (const Line& line : lines) {
      draw_line(*rig.services, line.x1, line.y1, line.x2, line.y2, line.colour);
    }
    benchmark::DoNotOptimize(rig.picture().pixels.data());
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = double(pixels);
  state.counters["pixels/s"] =
      benchmark::Counter(double(pixels) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void fill_runs(benchmark::State& state, const std::vector<Line>& lines) {
  Rig rig;
  const std::vector<Run> runs = runs_of(lines);
  std::uint8_t* const pixels = rig.picture().pixels.data();
  std::uint8_t colour = 0;
  for (auto _ : state) {
    for (const Run& run : runs)
      std::fill(pixels + run.start, pixels + run.start + run.length, ++colour & 15);
    benchmark::DoNotOptimize(pixels);
    benchmark::ClobberMemory();
  }
  state.counters["pixels/s"] = benchmark::Counter(
      double(pixel_count(runs)) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void fill_contiguous(benchmark::State& state, const std::vector<Line>& lines) {
  Rig rig;
  const std::size_t count = std::min(pixel_count(runs_of(lines)), rig.picture().pixels.size());
  std::uint8_t colour = 0;
  for (auto _ : state) {
    std::fill(rig.picture().pixels.begin(), rig.picture().pixels.begin() + count, ++colour & 15);
    benchmark::ClobberMemory();
  }
}

// The indices of every pixel the lines set, found once by drawing them.
std::vector<std::uint32_t> pixel_indices(const std::vector<Line>& lines) {
  Rig rig;
  std::vector<std::uint32_t> indices;
  auto& pixels = rig.picture().pixels;
  for (const Line& line : lines) {
    std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
    draw_line(*rig.services, line.x1, line.y1, line.x2, line.y2, 1);
    for (std::uint32_t i = 0; i < pixels.size(); ++i) {
      if (pixels[i] != 0) indices.push_back(i);
    }
  }
  return indices;
}

// Writes the same pixels one by one from a precomputed list: the cost of the
// stores alone, without any stepping.
void write_indices(benchmark::State& state, const std::vector<Line>& lines) {
  Rig rig;
  const std::vector<std::uint32_t> indices = pixel_indices(lines);
  std::uint8_t* const pixels = rig.picture().pixels.data();
  std::uint8_t colour = 0;
  for (auto _ : state) {
    colour = (colour + 1) & 15;
    for (const std::uint32_t i : indices) pixels[i] = colour;
    benchmark::DoNotOptimize(pixels);
    benchmark::ClobberMemory();
  }
  state.counters["pixels/s"] = benchmark::Counter(
      double(indices.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Burst4000Lines(benchmark::State& state) {
  draw_all(state, burst_lines());
}
void BM_Burst4000Lines_BaselineScatter(benchmark::State& state) {
  write_indices(state, burst_lines());
}
void BM_Burst4000Lines_BaselineRuns(benchmark::State& state) {
  fill_runs(state, burst_lines());
}
void BM_Burst4000Lines_BaselineOneFill(benchmark::State& state) {
  fill_contiguous(state, burst_lines());
}

// SDL's own software renderer drawing the same segments, one
// SDL_RenderDrawLine each, on an 8-bit surface of the picture's size.
void BM_Burst4000Lines_BaselineSdlRenderer(benchmark::State& state) {
  const std::vector<Line> lines = burst_lines();
  SDL_Surface* const surface =
      SDL_CreateRGBSurfaceWithFormat(0, kPictureWidth, kPictureHeight, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_Renderer* const renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (renderer == nullptr) {
    state.SkipWithError(SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  SDL_Color colours[16];
  for (int i = 0; i < 16; ++i)
    colours[i] = {kPalette[i].red, kPalette[i].green, kPalette[i].blue, 255};
  SDL_SetPaletteColors(surface->format->palette, colours, 0, 16);
  for (auto _ : state) {
    for (const Line& line : lines) {
      const SDL_Color& c = colours[line.colour];
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
      SDL_RenderDrawLine(renderer, int(line.x1), int(line.y1), int(line.x2), int(line.y2));
    }
    SDL_RenderFlush(renderer);
    benchmark::DoNotOptimize(surface->pixels);
    benchmark::ClobberMemory();
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

void BM_Long1000ClippedLines(benchmark::State& state) {
  draw_all(state, long_lines());
}
void BM_Long1000ClippedLines_BaselineScatter(benchmark::State& state) {
  write_indices(state, long_lines());
}
void BM_Long1000ClippedLines_BaselineRuns(benchmark::State& state) {
  fill_runs(state, long_lines());
}

// A full-width row, as the sweep rule draws it.
void BM_SweepRow(benchmark::State& state) {
  Rig rig;
  int row = 0;
  for (auto _ : state) {
    draw_line(*rig.services, 1, Single(row), 700, Single(row), 9);
    row = (row + 1) % kPictureHeight;
    benchmark::ClobberMemory();
  }
}
void BM_SweepRow_BaselineFill(benchmark::State& state) {
  Rig rig;
  int row = 0;
  for (auto _ : state) {
    std::uint8_t* const start = rig.picture().pixels.data() + row * kPictureWidth + 1;
    std::fill(start, start + 639, std::uint8_t{9});
    row = (row + 1) % kPictureHeight;
    benchmark::ClobberMemory();
  }
}

// Circles: wholly inside (no test per point), across the edges, and the
// largest radius with nothing visible.
void BM_Circle(benchmark::State& state) {
  Rig rig;
  const Single cx = Single(state.range(0));
  const Single radius = Single(state.range(1));
  for (auto _ : state) {
    draw_circle(*rig.services, cx, 240, radius, 14);
    benchmark::ClobberMemory();
  }
  state.counters["loop passes"] = double(radius) * 0.7071;
}
// The same number of single-pixel writes as a radius-200 circle's points.
void BM_Circle_BaselinePoints(benchmark::State& state) {
  Rig rig;
  const int passes = 142;  // 0.71 x 200
  std::uint8_t* const pixels = rig.picture().pixels.data();
  for (auto _ : state) {
    for (int i = 0; i < passes; ++i) {
      for (int k = 0; k < 8; ++k) pixels[(k * 40 + i) * kPictureWidth + 100 + i] = 14;
    }
    benchmark::ClobberMemory();
  }
}

void BM_PutChar(benchmark::State& state) {
  Rig rig;
  Services& services = *rig.services;
  std::uint8_t code = 32;
  for (auto _ : state) {
    services.text.row = 5;
    services.text.column = 10;
    put_char(services, code);
    code = code == 126 ? 32 : code + 1;
    benchmark::ClobberMemory();
  }
}
// The 8 x 16 pixel writes of one cell.
void BM_PutChar_BaselineCellFill(benchmark::State& state) {
  Rig rig;
  std::uint8_t* const cell = rig.picture().pixels.data() + 4 * 16 * kPictureWidth + 72;
  std::uint8_t colour = 0;
  for (auto _ : state) {
    ++colour;
    for (int line = 0; line < 16; ++line) {
      std::memset(cell + line * kPictureWidth, colour & 15, 8);
    }
    benchmark::ClobberMemory();
  }
}

void BM_Scroll(benchmark::State& state) {
  Rig rig;
  Services& services = *rig.services;
  for (auto _ : state) {
    services.text.row = 29;
    new_line(services);
    benchmark::ClobberMemory();
  }
}
// The same move of 28 rows of cells and clear of one.
void BM_Scroll_BaselineMemmove(benchmark::State& state) {
  Rig rig;
  std::uint8_t* const pixels = rig.picture().pixels.data();
  const std::size_t row = 16 * kPictureWidth;
  for (auto _ : state) {
    std::memmove(pixels, pixels + row, 28 * row);
    std::memset(pixels + 28 * row, 0, row);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_Burst4000Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Burst4000Lines_BaselineScatter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Burst4000Lines_BaselineRuns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Burst4000Lines_BaselineOneFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Burst4000Lines_BaselineSdlRenderer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Long1000ClippedLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Long1000ClippedLines_BaselineScatter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Long1000ClippedLines_BaselineRuns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SweepRow);
BENCHMARK(BM_SweepRow_BaselineFill);
// Circles of which no point lands in the picture although their bounding
// squares overlap it: the picture wholly inside the largest circle, and a
// ring passing beyond the picture's corner.
void BM_CircleOffPicture(benchmark::State& state) {
  Rig rig;
  const Single cx = Single(state.range(0));
  const Single cy = Single(state.range(1));
  const Single radius = Single(state.range(2));
  for (auto _ : state) {
    draw_circle(*rig.services, cx, cy, radius, 14);
    benchmark::ClobberMemory();
  }
}
// Baseline: the decision arithmetic of the largest circle's loop, no point set.
void BM_CircleOffPicture_BaselineLoopArithmetic(benchmark::State& state) {
  const int radius = 32767;
  for (auto _ : state) {
    CircleWalk walk = start_circle_walk(radius);
    benchmark::DoNotOptimize(walk.y);
    while (!circle_walk_ends(walk)) step_circle_walk(walk);
    benchmark::DoNotOptimize(walk.decision);
  }
}

BENCHMARK(BM_Circle)->Args({320, 200})->Args({100, 400})->Args({320, 1000})->Args({-32200, 32767});
BENCHMARK(BM_CircleOffPicture)->Args({320, 240, 32767})->Args({-20000, -20000, 27000});
BENCHMARK(BM_CircleOffPicture_BaselineLoopArithmetic);
BENCHMARK(BM_Circle_BaselinePoints);
BENCHMARK(BM_PutChar);
BENCHMARK(BM_PutChar_BaselineCellFill);
BENCHMARK(BM_Scroll);
BENCHMARK(BM_Scroll_BaselineMemmove);

}  // namespace
}  // namespace quombel
