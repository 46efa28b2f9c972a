#include "platform/record/gif_recording.h"

#include <gif_lib.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/quoted_word.h"

namespace quombel {

namespace {

constexpr GifByteType kGifEnd = 0x3B;
constexpr std::size_t kPictureBytes = std::size_t{kPictureWidth} * kPictureHeight;
// A frame's control block: '!', its code, its length, the packed fields, then
// the delay, low byte first.
constexpr long long kDelayPlace = 4;

int put_bytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  bytes->insert(bytes->end(), data, data + length);
  return length;
}

// Hundredths of a second from one time to another, to the nearest.
long long hundredths(MonotonicTime from, MonotonicTime to) {
  const long long nanoseconds = std::chrono::nanoseconds(to - from).count();
  return std::max(0LL, (nanoseconds + 5'000'000) / 10'000'000);
}

bool write_at(int fd, const std::uint8_t* data, std::size_t size, long long offset) {
  while (size > 0) {
    const ssize_t written = pwrite(fd, data, size, offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
    offset += written;
  }
  return true;
}

bool write_delay(const GifRecording& recording, long long delay) {
  const auto value = static_cast<unsigned>(std::clamp<long long>(delay, 0, kLongestFrameDelay));
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value & 0xFF),
                                 static_cast<std::uint8_t>(value >> 8)};
  return write_at(recording.file.fd, bytes, 2, recording.last_offset + kDelayPlace);
}

// The header, the screen with the palette, and the block that makes the
// frames loop, into bytes.
bool begin_gif(GifRecording& recording, const std::array<Rgb, 16>& palette) {
  int error = 0;
  recording.gif = EGifOpen(&recording.bytes, put_bytes, &error);
  if (recording.gif == nullptr) return false;
  EGifSetGifVersion(recording.gif, true);
  GifColorType colours[16];
  for (std::size_t i = 0; i < palette.size(); ++i) {
    colours[i] = GifColorType{palette[i].red, palette[i].green, palette[i].blue};
  }
  ColorMapObject* map = GifMakeMapObject(16, colours);
  if (map == nullptr) return false;
  const int described = EGifPutScreenDesc(recording.gif, kPictureWidth, kPictureHeight, 8, 0, map);
  GifFreeMapObject(map);
  // The application block that browsers read as "repeat forever".
  static const char kLooping[] = "NETSCAPE2.0";
  static const GifByteType kForever[] = {1, 0, 0};
  return described == GIF_OK &&
         EGifPutExtensionLeader(recording.gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(recording.gif, 11, kLooping) == GIF_OK &&
         EGifPutExtensionBlock(recording.gif, 3, kForever) == GIF_OK &&
         EGifPutExtensionTrailer(recording.gif) == GIF_OK;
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
  return NO_TRANSPARENT_COLOR;
}

void put_word(std::vector<std::uint8_t>& bytes, int value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// A frame's control block (its delay the shortest, until the next frame sets
// it; drawn over the frames before; clear, if any, the colour that leaves
// them showing) and its image's place.
void put_frame_blocks(std::vector<std::uint8_t>& bytes, const ScreenRect& rect, int clear) {
  const bool transparent = clear != NO_TRANSPARENT_COLOR;
  bytes.insert(bytes.end(),
               {0x21, GRAPHICS_EXT_FUNC_CODE, 4,
                static_cast<std::uint8_t>(DISPOSE_DO_NOT << 2 | (transparent ? 1 : 0))});
  put_word(bytes, kShortestFrameDelay);
  bytes.push_back(static_cast<std::uint8_t>(transparent ? clear : 0));
  bytes.push_back(0);
  bytes.push_back(0x2C);
  for (const int value : {rect.x, rect.y, rect.width, rect.height}) put_word(bytes, value);
  bytes.push_back(0);  // no colours of its own, not interlaced
}

// A frame of the canvas's rect, drawn over the frames before, then the GIF's
// end, added to bytes.
void encode_frame(GifRecording& recording, const ScreenRect& rect, bool first) {
  const int clear = first ? NO_TRANSPARENT_COLOR : free_colour(recording, rect);
  put_frame_blocks(recording.bytes, rect, clear);
  begin_lzw(recording.lzw, recording.bytes);
  for_each_row(rect, [&](std::size_t at) {
    const std::uint8_t* now = recording.canvas.data() + at;
    if (clear == NO_TRANSPARENT_COLOR) {
      add_lzw_pixels(recording.lzw, now, rect.width);
      return;
    }
    clear_unchanged(now, recording.before.data() + at, rect.width, static_cast<std::uint8_t>(clear),
                    recording.row.data());
    add_lzw_pixels(recording.lzw, recording.row.data(), rect.width);
  });
  end_lzw(recording.lzw);
  recording.bytes.push_back(kGifEnd);
}

// Ends the recording at a failure (an errno value, 0 for the encoder's) to
// write a frame meant for offset: the GIF's end goes back there, so that the
// file keeps the frames before it.
bool stop(GifRecording& recording, long long offset, int error, std::string& reason) {
  const std::string why = error != 0 ? std::strerror(error) : "the GIF encoder failed";
  reason = "the recording to " + quoted_word(recording.path) + " stopped: " + why +
           "; the frames before are kept";
  recording.stopped = true;
  if (write_at(recording.file.fd, &kGifEnd, 1, offset)) {
    [[maybe_unused]] const int cut = ftruncate(recording.file.fd, offset + 1);
  }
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
  recording.bytes.clear();
  if (!begin_gif(recording, palette)) return stop(recording, 0, 0, reason);
  const auto offset = static_cast<long long>(recording.bytes.size());
  encode_frame(recording, whole, true);
  if (!write_at(recording.file.fd, recording.bytes.data(), recording.bytes.size(), 0) ||
      !put_record_file_in_place(recording.file)) {
    return stop(recording, 0, errno, reason);
  }
  recording.first_time = time;
  recording.last_time = 0;
  recording.last_rect = whole;
  recording.last_offset = offset;
  recording.end_offset = static_cast<long long>(recording.bytes.size()) - 1;
  recording.frames = 1;
  return true;
}

}  // namespace

bool start_recording(GifRecording& recording, const std::string& path, std::string& reason) {
  recording = GifRecording{};
  if (!open_record_file(recording.file, path, reason)) return false;
  // A write past the limit then fails with EFBIG, which stops the recording
  // as a full disk does.
  signal(SIGXFSZ, SIG_IGN);
  recording.path = path;
  recording.canvas.assign(kPictureBytes, 0);
  recording.before.assign(kPictureBytes, 0);
  recording.row.assign(kPictureWidth, 0);
  // A whole frame's LZW codes, so that growing is rare.
  recording.bytes.reserve(kPictureBytes);
  return true;
}

bool record_change(GifRecording& recording, const ScreenRect& changed, const std::uint8_t* pixels,
                   const std::array<Rgb, 16>& palette, MonotonicTime time, std::string& reason) {
  if (recording.file.fd < 0 || recording.stopped) return true;
  if (recording.frames == 0) return record_first_frame(recording, pixels, palette, time, reason);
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
  const long long offset = joined ? recording.last_offset : recording.end_offset;
  const ScreenRect rect = joined ? unite(last, changed) : changed;
  recording.bytes.clear();
  // The first frame, with nothing under it, stays opaque when joined to.
  const bool first = joined && recording.frames == 1;
  encode_frame(recording, rect, first);
  if (!write_at(recording.file.fd, recording.bytes.data(), recording.bytes.size(), offset)) {
    const int error = errno;
    if (!joined) write_delay(recording, now - recording.last_time);
    return stop(recording, offset, error, reason);
  }
  const long long end = offset + static_cast<long long>(recording.bytes.size()) - 1;
  // A joined frame that came out shorter leaves the old one's tail behind.
  if (end < recording.end_offset && ftruncate(recording.file.fd, end + 1) != 0) {
    return stop(recording, offset, errno, reason);
  }
  if (!joined) {
    if (!write_delay(recording, now - recording.last_time)) {
      return stop(recording, offset, errno, reason);
    }
    recording.last_time = now;
    ++recording.frames;
  }
  recording.last_offset = offset;
  recording.last_rect = rect;
  recording.end_offset = end;
  return true;
}

void finish_recording(GifRecording& recording, MonotonicTime end) {
  if (recording.file.fd < 0) return;
  if (recording.frames > 0 && !recording.stopped) {
    const long long shown = hundredths(recording.first_time, end) - recording.last_time;
    write_delay(recording, std::max<long long>(shown, kShortestFrameDelay));
  }
  if (recording.gif != nullptr) {
    // The encoder's own ending goes to the bytes, not the file, which has its end already.
    int error = 0;
    EGifCloseFile(recording.gif, &error);
    recording.gif = nullptr;
  }
  close_record_file(recording.file);
}

}  // namespace quombel
