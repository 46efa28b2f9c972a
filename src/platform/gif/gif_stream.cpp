#include "platform/gif/gif_stream.h"

#include <algorithm>
#include <string_view>

namespace quombel {

namespace {

// A frame's control block: '!', its code, its length, the packed fields, then
// the delay, low byte first.
constexpr long long kDelayPlace = 4;
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kControlCode = 0xF9;
constexpr std::uint8_t kApplicationCode = 0xFF;
constexpr std::uint8_t kImage = 0x2C;
// Drawn over what the frames before left, which stays where the frame is clear.
constexpr std::uint8_t kDrawnOver = 1 << 2;
// The screen's fields: a palette of its own, 8 bits of each colour meant,
// unsorted, of 2 to the 3 + 1 = 16 colours.
constexpr std::uint8_t kScreenFields = 0x80 | (8 - 1) << 4 | 3;

void put_word(std::vector<std::uint8_t>& bytes, long long value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Ends the GIF at offset, after a failure there; a stream that never held a
// whole frame has no GIF to end.
void end_at(GifStream& stream, long long offset) {
  if (stream.frames == 0) return;
  const char* ignored = nullptr;
  stream.sink.end_with(stream.sink.place, offset, &kGifEnd, 1, ignored);
}

}  // namespace

void begin_gif_stream(GifStream& stream, const GifSink& sink, const std::array<Rgb, 16>& palette) {
  stream = GifStream{};
  stream.sink = sink;
  std::vector<std::uint8_t>& bytes = stream.bytes;
  for (const char c : {'G', 'I', 'F', '8', '9', 'a'}) bytes.push_back(static_cast<std::uint8_t>(c));
  put_word(bytes, kPictureWidth);
  put_word(bytes, kPictureHeight);
  bytes.insert(bytes.end(), {kScreenFields, 0, 0});  // background colour 0, square pixels
  for (const Rgb& colour : palette)
    bytes.insert(bytes.end(), {colour.red, colour.green, colour.blue});
  // The application block that browsers read as "repeat forever".
  bytes.insert(bytes.end(), {kExtension, kApplicationCode, 11});
  for (const char c : std::string_view("NETSCAPE2.0"))
    bytes.push_back(static_cast<std::uint8_t>(c));
  bytes.insert(bytes.end(), {3, 1, 0, 0, 0});
}

std::vector<std::uint8_t>& begin_gif_frame(GifStream& stream, const ScreenRect& rect, int clear) {
  std::vector<std::uint8_t>& bytes = stream.bytes;
  if (stream.frames > 0) bytes.clear();
  stream.frame_start = bytes.size();
  const bool transparent = clear != kNoClearColour;
  bytes.insert(bytes.end(), {kExtension, kControlCode, 4,
                             static_cast<std::uint8_t>(kDrawnOver | (transparent ? 1 : 0))});
  put_word(bytes, kShortestFrameDelay);
  bytes.push_back(static_cast<std::uint8_t>(transparent ? clear : 0));
  bytes.push_back(0);
  bytes.push_back(kImage);
  for (const int value : {rect.x, rect.y, rect.width, rect.height}) put_word(bytes, value);
  bytes.push_back(0);  // no colours of its own, not interlaced
  return bytes;
}

bool put_gif_frame(GifStream& stream, bool over_last, long long before, const char*& why) {
  stream.bytes.push_back(kGifEnd);
  const bool first = stream.frames == 0;
  const long long offset = first ? 0 : over_last ? stream.last_frame : stream.end;
  const GifSink& sink = stream.sink;
  if (!sink.end_with(sink.place, offset, stream.bytes.data(), stream.bytes.size(), why)) {
    const char* ignored = nullptr;
    if (!first && !over_last) set_gif_delay(stream, before, ignored);
    end_at(stream, offset);
    return false;
  }
  const long long frame = offset + static_cast<long long>(stream.frame_start);
  if (!first && !over_last && !set_gif_delay(stream, before, why)) {
    end_at(stream, offset);
    return false;
  }
  stream.last_frame = frame;
  stream.end = offset + static_cast<long long>(stream.bytes.size()) - 1;
  if (!over_last) ++stream.frames;
  return true;
}

bool set_gif_delay(GifStream& stream, long long hundredths, const char*& why) {
  const long long value = std::clamp<long long>(hundredths, 0, kLongestFrameDelay);
  const std::uint8_t delay[2] = {static_cast<std::uint8_t>(value & 0xFF),
                                 static_cast<std::uint8_t>(value >> 8)};
  return stream.sink.overwrite(stream.sink.place, stream.last_frame + kDelayPlace, delay, 2, why);
}

}  // namespace quombel
