#include "platform/record/recorder.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace quombel {

namespace {

constexpr std::size_t kPictureBytes = std::size_t{kPictureWidth} * kPictureHeight;

void encode_queued(Recorder& recorder) {
  std::unique_lock<std::mutex> held(recorder.lock);
  for (;;) {
    recorder.moved.wait(held, [&] { return recorder.count > 0 || recorder.ending; });
    if (recorder.count == 0) return;
    // The drawing fills only the slots after the queue's last, so this one
    // is the encoder's until it is taken off.
    const QueuedFrame& frame = recorder.queue[static_cast<std::size_t>(recorder.first)];
    held.unlock();
    std::string reason;
    const bool written = record_change(recorder.recording, frame.rect, frame.pixels.data(),
                                       recorder.palette, frame.time, reason);
    held.lock();
    if (!written) recorder.stop_line = std::move(reason);
    recorder.first = (recorder.first + 1) % kQueuedFrames;
    --recorder.count;
    recorder.moved.notify_all();
  }
}

// The stop line, the first time it is asked for once there is one; under lock.
bool tell_stop(Recorder& recorder, std::string& reason) {
  if (recorder.stop_line.empty() || recorder.stop_told) return true;
  recorder.stop_told = true;
  reason = recorder.stop_line;
  return false;
}

// Copies rect's rows of picture into frame, one after another.
void take_pixels(QueuedFrame& frame, const std::uint8_t* picture, const ScreenRect& rect) {
  const auto width = static_cast<std::size_t>(rect.width);
  std::uint8_t* to = frame.pixels.data();
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    std::memcpy(to, picture + static_cast<std::size_t>(y) * kPictureWidth + rect.x, width);
    to += width;
  }
}

}  // namespace

bool start_recorder(Recorder& recorder, const std::string& path, std::string& reason) {
  if (!open_record_file(recorder.file, path, reason)) return false;
  start_gif_recording(recorder.recording, path, record_file_sink(recorder.file));
  recorder.handed.assign(kPictureBytes, 0);
  recorder.handed_any = false;
  recorder.first = 0;
  recorder.count = 0;
  recorder.ending = false;
  recorder.stop_line.clear();
  recorder.stop_told = false;
  for (QueuedFrame& frame : recorder.queue) frame.pixels.assign(kPictureBytes, 0);
  // The signals the program waits for go to the drawing's thread, as before
  // there was an encoder: it starts with all of them blocked.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  try {
    recorder.encoder = std::thread(encode_queued, std::ref(recorder));
  } catch (const std::system_error& error) {
    reason = std::string("cannot start its encoder: ") + error.what();
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (recorder.encoder.joinable()) return true;
  close_record_file(recorder.file);
  return false;
}

bool hand_frame(Recorder& recorder, const DisplaySource& source, int first_row, int end_row,
                MonotonicTime time, std::string& reason) {
  if (!recorder.encoder.joinable()) return true;
  ScreenRect rect{0, 0, kPictureWidth, kPictureHeight};
  if (!recorder.handed_any) {
    std::memcpy(recorder.handed.data(), source.attributes, kPictureBytes);
    recorder.palette = source.palette;
    recorder.handed_any = true;
  } else {
    rect = take_changed_rect(source.attributes, recorder.handed.data(), first_row, end_row);
  }
  std::unique_lock<std::mutex> held(recorder.lock);
  if (!recorder.stop_line.empty()) return tell_stop(recorder, reason);
  if (is_empty(rect)) return true;
  recorder.moved.wait(held, [&] { return recorder.count < kQueuedFrames; });
  const int slot = (recorder.first + recorder.count) % kQueuedFrames;
  held.unlock();
  QueuedFrame& frame = recorder.queue[static_cast<std::size_t>(slot)];
  frame.rect = rect;
  frame.time = time;
  take_pixels(frame, recorder.handed.data(), rect);
  held.lock();
  ++recorder.count;
  recorder.moved.notify_all();
  return true;
}

bool hand_shown_bands(Recorder& recorder, const DisplaySource& source, const RowBand* bands,
                      int count, MonotonicTime time, std::string& reason) {
  if (count == 0) return true;
  const RowBand last = bands[count - 1];
  return hand_frame(recorder, source, bands[0].first, last.first + last.count, time, reason);
}

void record_shown_frame(Recorder* recorder, const DisplaySource& source, const RowBand* bands,
                        int count, MonotonicTime time) {
  std::string reason;
  if (recorder == nullptr || hand_shown_bands(*recorder, source, bands, count, time, reason)) {
    return;
  }
  reason += '\n';
  for (std::string_view left = reason; !left.empty();) {
    const ssize_t wrote = write(STDERR_FILENO, left.data(), left.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    left.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

bool settle_recorder(Recorder& recorder, std::string& reason) {
  if (!recorder.encoder.joinable()) return true;
  std::unique_lock<std::mutex> held(recorder.lock);
  recorder.moved.wait(held, [&] { return recorder.count == 0; });
  return tell_stop(recorder, reason);
}

bool finish_recorder(Recorder& recorder, MonotonicTime end) {
  if (!recorder.encoder.joinable()) return false;
  {
    const std::lock_guard<std::mutex> held(recorder.lock);
    recorder.ending = true;
    recorder.moved.notify_all();
  }
  recorder.encoder.join();
  finish_gif_recording(recorder.recording, end);
  close_record_file(recorder.file);
  const bool untold = !recorder.stop_line.empty() && !recorder.stop_told;
  recorder.stop_told = true;
  return untold;
}

}  // namespace quombel
