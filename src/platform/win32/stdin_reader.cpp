#include "platform/win32/stdin_reader.h"

namespace quombel {

namespace {

constexpr std::size_t kBlockSize = 4096;
static_assert(kStdinReadAhead % kBlockSize == 0);

void read_ahead(StdinReader* reader) {
  for (;;) {
    {
      // A block is read only when there is room for it all.
      std::unique_lock<std::mutex> hold(reader->lock);
      reader->room.wait(hold,
                        [reader] { return reader->bytes.size() + kBlockSize <= kStdinReadAhead; });
    }
    unsigned char chunk[kBlockSize];
    DWORD got = 0;
    const bool read = ReadFile(reader->input, chunk, sizeof chunk, &got, nullptr) != 0;
    const std::lock_guard<std::mutex> hold(reader->lock);
    reader->bytes.insert(reader->bytes.end(), chunk, chunk + got);
    if (!read || got == 0) reader->ended = true;
    SetEvent(reader->ready);
    if (reader->ended) return;
  }
}

}  // namespace

bool start_stdin_reader(StdinReader& reader, HANDLE input) {
  reader.input = input;
  reader.started = true;
  reader.ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (reader.ready == nullptr) {
    reader.ended = true;
    return false;
  }
  try {
    // Left running at the end: it may be blocked in a read that only the
    // end of the process ends.
    std::thread(read_ahead, &reader).detach();
  } catch (const std::system_error&) {
    reader.ended = true;
    SetEvent(reader.ready);
    return false;
  }
  return true;
}

int take_stdin_byte(StdinReader& reader, bool& ended) {
  const std::lock_guard<std::mutex> hold(reader.lock);
  ended = reader.ended && reader.bytes.empty();
  if (reader.bytes.empty()) {
    if (!reader.ended) ResetEvent(reader.ready);
    return -1;
  }
  const int byte = reader.bytes.front();
  reader.bytes.pop_front();
  if (reader.bytes.size() + kBlockSize == kStdinReadAhead) reader.room.notify_one();
  return byte;
}

}  // namespace quombel
