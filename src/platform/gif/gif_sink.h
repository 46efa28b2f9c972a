#pragma once
// Where a GIF stream's bytes go (a file, the page's memory), as two
// operations over the bytes written so far, 0 to the stream's length:
// - end_with puts data at offset, which is never past the length, and the
//   stream then ends with it: what was after it is gone, and the stream
//   grows where data reaches further. A frame goes in over the GIF's end,
//   and a frame that replaces the last one may come out shorter.
// - overwrite puts data at offset, all within the stream: its length stays
//   (a frame's delay set once the next frame is in).
// Each answers false when it cannot, with a one-line reason in why (a text
// that lasts as long as the program: nothing is allocated); the bytes it was
// given may then be partly written, and the stream asks for nothing more
// but one end_with of the GIF's end where it was last whole.
// After every end_with that succeeds the stream is a whole GIF, the first
// one holding the header and a first frame, so that a sink may make the
// stream seen from then on (a file taking the place of the one it is named
// for). A sink is handed to the stream by value and its place must outlive
// the recording.

#include <cstddef>
#include <cstdint>

namespace quombel {

struct GifSink {
  void* place = nullptr;  // the sink's own, handed back to each operation
  bool (*end_with)(void* place, long long offset, const std::uint8_t* data, std::size_t size,
                   const char*& why) = nullptr;
  bool (*overwrite)(void* place, long long offset, const std::uint8_t* data, std::size_t size,
                    const char*& why) = nullptr;
};

}  // namespace quombel
