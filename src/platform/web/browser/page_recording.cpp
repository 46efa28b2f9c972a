#include "platform/web/browser/page_recording.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/web/browser/page_imports.h"

namespace quombel {

namespace {

constexpr std::size_t kPictureBytes = std::size_t{kPictureWidth} * kPictureHeight;
const ScreenRect kWhole{0, 0, kPictureWidth, kPictureHeight};

// Hands the GIF to the page, full when the limit ended it, and lets it go.
void hand_over(PageRecording& recording, bool full, MonotonicTime time) {
  finish_gif_recording(recording.gif, time);
  const std::vector<std::uint8_t>& bytes = recording.memory.bytes;
  page_recorded(bytes.data(), static_cast<std::uint32_t>(bytes.size()), full ? 1 : 0);
  recording.on = false;
  recording.memory = GifMemory{};
  recording.gif = GifRecording{};
}

// The canvas's row stamps against those last recorded; none (every row
// compared) until the page's frame knows them.
RowLook canvas_look(PageRecording& recording) {
  const SeenRows* canvas = recording.canvas_rows;
  const bool known = canvas != nullptr && canvas->known;
  return RowLook{known ? canvas->stamps.data() : nullptr, &recording.handed_rows};
}

// The whole canvas taken as the recording's own.
void take_whole_canvas(PageRecording& recording) {
  std::copy_n(recording.canvas, kPictureBytes, recording.handed.begin());
  note_rows_seen(canvas_look(recording), 0, kPictureHeight);
}

void record_frame(PageRecording& recording, const ScreenRect& rect, MonotonicTime time) {
  if (rect.width == 0 || rect.height == 0) return;
  copy_rect_rows(recording.handed.data(), rect, recording.rows.data());
  std::string reason;
  if (!record_change(recording.gif, rect, recording.rows.data(), recording.palette, time, reason)) {
    hand_over(recording, true, time);
  }
}

// The page's Save GIF: on, a recording starts from what the canvas shows
// now, in at most limit bytes; off, it ends and its GIF goes to the page.
void record_for_page(std::int32_t on, double limit) {
  PageRecording& recording = page_recording();
  if (on != 0) {
    start_page_recording(recording, static_cast<std::size_t>(limit), page_time());
  } else {
    end_page_recording(recording, page_time());
  }
}

}  // namespace

void offer_page_recording() {
  page_gif_recorder(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&record_for_page)));
}

// The run ends by the page's end (page_end), which runs no destructor: the
// recording, and the canvas it reads, outlast the run, for a Save GIF after it.
PageRecording& page_recording() {
  static PageRecording recording;
  return recording;
}

void start_page_recording(PageRecording& recording, std::size_t limit, MonotonicTime time) {
  if (recording.on) return;
  recording.on = true;
  recording.memory = GifMemory{{}, limit};
  start_gif_recording(recording.gif, "the page", gif_memory_sink(recording.memory));
  recording.handed.assign(kPictureBytes, 0);
  recording.handed_rows = SeenRows{};
  recording.rows.assign(kPictureBytes, 0);
  if (recording.canvas == nullptr) return;  // its first frame will be the first
  take_whole_canvas(recording);
  record_frame(recording, kWhole, time);
}

void record_page_frame(PageRecording& recording, const std::uint8_t* canvas,
                       const std::array<Rgb, 16>& palette, MonotonicTime time) {
  const bool first = recording.canvas == nullptr;
  recording.canvas = canvas;
  recording.palette = palette;
  if (!recording.on) return;
  if (first || recording.gif.stream.frames == 0) {
    take_whole_canvas(recording);
    record_frame(recording, kWhole, time);
    return;
  }
  record_frame(
      recording,
      take_changed_rect(canvas, recording.handed.data(), 0, kPictureHeight, canvas_look(recording)),
      time);
}

void end_page_recording(PageRecording& recording, MonotonicTime time) {
  if (recording.on) hand_over(recording, false, time);
}

MonotonicTime page_time() {
  const double nanoseconds = std::round(page_now() * 1e6);
  return MonotonicTime(std::chrono::nanoseconds(static_cast<std::int64_t>(nanoseconds)));
}

}  // namespace quombel
