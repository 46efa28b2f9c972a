#include "platform/gif/gif_recording.h"

#include <algorithm>
#include <cstring>

#include "platform/quoted_word.h"

namespace quombel {

namespace {

constexpr std::size_t kPictureBytes = std::size_t{kPictureWidth} * kPictureHeight;

// Hundredths of a second from one time to another, to the nearest.
long long hundredths(MonotonicTime from, MonotonicTime to) {
  const long long nanoseconds = std::chrono::nanoseconds(to - from).count();
  return std::max(0LL, (nanoseconds + 5'000'000) / 10'000'000);
}

// Applies visit(offset) to the picture offset of each pixel of rect, row by row.
template <typename Visit>
void for_each_row(const ScreenRect& rect, Visit visit) {
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    visit(static_cast<std::size_t>(y) * kPictureWidth + static_cast<std::size_t>(rect.x));
  }
}

// A colour that none of the pixels of rect that changed has, if there is one.
int free_colour(const GifRecording& recording, const ScreenRect& rect) {
  unsigned used = 0;
  for_each_row(rect, [&](std::size_t at) {
    used |= changed_colours(recording.canvas.data() + at, recording.before.data() + at, rect.width);
  });
  for (int colour = 15; colour >= 0; --colour) {
    if ((used & (1u << colour)) == 0) return colour;
  }
  return kNoClearColour;
}

// Ends the recording at the sink's or the compressor's failure: nothing
// more is recorded, and the GIF keeps the frames before.
bool stop(GifRecording& recording, const char* why, std::string& reason) {
  reason = "the recording to " + quoted_word(recording.name) + " stopped: " + why +
           "; the frames before are kept";
  recording.stopped = true;
  return false;
}

// Copies rect's rows, one after another in pixels, into the canvas.
void paint(GifRecording& recording, const ScreenRect& rect, const std::uint8_t* pixels) {
  const auto width = static_cast<std::size_t>(rect.width);
  for_each_row(rect, [&](std::size_t at) {
    std::memcpy(recording.canvas.data() + at, pixels, width);
    pixels += width;
  });
}

// Fills work's pixels with rect's rows of the canvas, clear where they did
// not change since the last frame, unless it is kNoClearColour.
void take_pixels(const GifRecording& recording, GifFrameWork& work) {
  const ScreenRect& rect = work.rect;
  const auto width = static_cast<std::size_t>(rect.width);
  work.pixels.resize(width * static_cast<std::size_t>(rect.height));
  std::uint8_t* into = work.pixels.data();
  for_each_row(rect, [&](std::size_t at) {
    const std::uint8_t* now = recording.canvas.data() + at;
    if (work.clear == kNoClearColour) {
      std::memcpy(into, now, width);
    } else {
      clear_unchanged(now, recording.before.data() + at, rect.width,
                      static_cast<std::uint8_t>(work.clear), into);
    }
    into += width;
  });
}

void decide_first_frame(GifRecording& recording, const std::uint8_t* pixels,
                        const std::array<Rgb, 16>& palette, MonotonicTime time,
                        GifFrameWork& work) {
  const ScreenRect whole{0, 0, kPictureWidth, kPictureHeight};
  paint(recording, whole, pixels);
  work.rect = whole;
  work.clear = kNoClearColour;
  work.first = true;
  work.joined = false;
  work.before = 0;
  work.palette = palette;
  take_pixels(recording, work);
  recording.first_time = time;
  recording.last_time = 0;
  recording.last_rect = whole;
  recording.decided = 1;
}

}  // namespace

void start_gif_recording(GifRecording& recording, const std::string& name, const GifSink& sink) {
  recording = GifRecording{};
  recording.name = name;
  recording.sink = sink;
  recording.canvas.assign(kPictureBytes, 0);
  recording.before.assign(kPictureBytes, 0);
  recording.work.pixels.reserve(kPictureBytes);
  // A whole frame's LZW codes, so that growing is rare.
  recording.stream.bytes.reserve(kPictureBytes);
  recording.started = true;
}

bool decide_gif_frame(GifRecording& recording, const ScreenRect& changed,
                      const std::uint8_t* pixels, const std::array<Rgb, 16>& palette,
                      MonotonicTime time, GifFrameWork& work) {
  if (!recording.started || recording.stopped) return false;
  if (recording.decided == 0) {
    decide_first_frame(recording, pixels, palette, time, work);
    return true;
  }
  const long long now = hundredths(recording.first_time, time);
  // Too soon after the last frame: written again in its place, holding both changes.
  const bool joined = now - recording.last_time < kShortestFrameDelay;
  const ScreenRect& last = recording.last_rect;
  if (!joined) {
    // What this frame is drawn over: the picture as the last one left it.
    for_each_row(last, [&](std::size_t at) {
      std::memcpy(recording.before.data() + at, recording.canvas.data() + at,
                  static_cast<std::size_t>(last.width));
    });
  }
  if (is_empty(changed)) return false;
  paint(recording, changed, pixels);
  work.rect = joined ? unite(last, changed) : changed;
  work.first = false;
  work.joined = joined;
  work.before = now - recording.last_time;
  // The first frame, with nothing under it, stays opaque when joined to.
  work.clear =
      joined && recording.decided == 1 ? kNoClearColour : free_colour(recording, work.rect);
  take_pixels(recording, work);
  if (!joined) {
    recording.last_time = now;
    ++recording.decided;
  }
  recording.last_rect = work.rect;
  return true;
}

void compress_gif_frame(GifFrameWork& work, LzwEncoder& lzw, const GifCompressor& compressor) {
  const ScreenRect& rect = work.rect;
  work.data.clear();
  work.why = nullptr;
  const bool own = compressor.begin == nullptr;
  if (own) {
    begin_lzw(lzw, work.data);
  } else {
    compressor.begin(compressor.place, work.data, rect.width, rect.height);
  }
  // Row by row, as the compressor is handed a frame wherever it runs.
  for (int y = 0; y < rect.height; ++y) {
    const std::uint8_t* row = work.pixels.data() + static_cast<std::size_t>(y) * rect.width;
    if (own) {
      add_lzw_pixels(lzw, row, rect.width);
    } else {
      compressor.add(compressor.place, row, rect.width);
    }
  }
  if (own) {
    end_lzw(lzw);
    return;
  }
  const char* why = nullptr;
  if (!compressor.end(compressor.place, why)) work.why = why != nullptr ? why : "no image made";
}

bool put_gif_frame_work(GifRecording& recording, GifFrameWork& work, std::string& reason) {
  if (!recording.started || recording.stopped) return true;
  if (work.first) begin_gif_stream(recording.stream, recording.sink, work.palette);
  if (work.why != nullptr) return stop(recording, work.why, reason);
  std::vector<std::uint8_t>& bytes = begin_gif_frame(recording.stream, work.rect, work.clear);
  bytes.insert(bytes.end(), work.data.begin(), work.data.end());
  const char* why = nullptr;
  if (!put_gif_frame(recording.stream, work.joined, work.before, why)) {
    return stop(recording, why, reason);
  }
  return true;
}

bool record_change(GifRecording& recording, const ScreenRect& changed, const std::uint8_t* pixels,
                   const std::array<Rgb, 16>& palette, MonotonicTime time, std::string& reason) {
  if (!decide_gif_frame(recording, changed, pixels, palette, time, recording.work)) return true;
  compress_gif_frame(recording.work, recording.lzw, recording.compressor);
  return put_gif_frame_work(recording, recording.work, reason);
}

void finish_gif_recording(GifRecording& recording, MonotonicTime end) {
  if (!recording.started) return;
  recording.started = false;
  if (recording.stream.frames == 0 || recording.stopped) return;
  const long long shown = hundredths(recording.first_time, end) - recording.last_time;
  const char* ignored = nullptr;
  set_gif_delay(recording.stream, std::max<long long>(shown, kShortestFrameDelay), ignored);
}

}  // namespace quombel
