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

// The frame's pixels, row by row, to the recording's compressor: its own
// LZW unless another was set.
void begin_pixels(GifRecording& recording, std::vector<std::uint8_t>& out, const ScreenRect& rect) {
  const GifCompressor& other = recording.compressor;
  if (other.begin == nullptr) {
    begin_lzw(recording.lzw, out);
  } else {
    other.begin(other.place, out, rect.width, rect.height);
  }
}

void add_pixels(GifRecording& recording, const std::uint8_t* pixels, int count) {
  const GifCompressor& other = recording.compressor;
  if (other.add == nullptr) {
    add_lzw_pixels(recording.lzw, pixels, count);
  } else {
    other.add(other.place, pixels, count);
  }
}

bool end_pixels(GifRecording& recording, const char*& why) {
  const GifCompressor& other = recording.compressor;
  if (other.end != nullptr) return other.end(other.place, why);
  end_lzw(recording.lzw);
  return true;
}

// A frame of the canvas's rect, drawn over the frames before, made in the
// stream's bytes. False, with the compressor's reason, when it failed.
bool encode_frame(GifRecording& recording, const ScreenRect& rect, bool first, const char*& why) {
  const int clear = first ? kNoClearColour : free_colour(recording, rect);
  begin_pixels(recording, begin_gif_frame(recording.stream, rect, clear), rect);
  for_each_row(rect, [&](std::size_t at) {
    const std::uint8_t* now = recording.canvas.data() + at;
    if (clear == kNoClearColour) {
      add_pixels(recording, now, rect.width);
      return;
    }
    clear_unchanged(now, recording.before.data() + at, rect.width, static_cast<std::uint8_t>(clear),
                    recording.row.data());
    add_pixels(recording, recording.row.data(), rect.width);
  });
  return end_pixels(recording, why);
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

bool record_first_frame(GifRecording& recording, const std::uint8_t* pixels,
                        const std::array<Rgb, 16>& palette, MonotonicTime time,
                        std::string& reason) {
  const ScreenRect whole{0, 0, kPictureWidth, kPictureHeight};
  paint(recording, whole, pixels);
  begin_gif_stream(recording.stream, recording.sink, palette);
  const char* why = nullptr;
  if (!encode_frame(recording, whole, true, why) ||
      !put_gif_frame(recording.stream, false, 0, why)) {
    return stop(recording, why, reason);
  }
  recording.first_time = time;
  recording.last_time = 0;
  recording.last_rect = whole;
  return true;
}

}  // namespace

void start_gif_recording(GifRecording& recording, const std::string& name, const GifSink& sink) {
  recording = GifRecording{};
  recording.name = name;
  recording.sink = sink;
  recording.canvas.assign(kPictureBytes, 0);
  recording.before.assign(kPictureBytes, 0);
  recording.row.assign(kPictureWidth, 0);
  // A whole frame's LZW codes, so that growing is rare.
  recording.stream.bytes.reserve(kPictureBytes);
  recording.started = true;
}

bool record_change(GifRecording& recording, const ScreenRect& changed, const std::uint8_t* pixels,
                   const std::array<Rgb, 16>& palette, MonotonicTime time, std::string& reason) {
  if (!recording.started || recording.stopped) return true;
  if (recording.stream.frames == 0) {
    return record_first_frame(recording, pixels, palette, time, reason);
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
  if (is_empty(changed)) return true;
  paint(recording, changed, pixels);
  const ScreenRect rect = joined ? unite(last, changed) : changed;
  // The first frame, with nothing under it, stays opaque when joined to.
  const char* why = nullptr;
  if (!encode_frame(recording, rect, joined && recording.stream.frames == 1, why) ||
      !put_gif_frame(recording.stream, joined, now - recording.last_time, why)) {
    return stop(recording, why, reason);
  }
  if (!joined) recording.last_time = now;
  recording.last_rect = rect;
  return true;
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
