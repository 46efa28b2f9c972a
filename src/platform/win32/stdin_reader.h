#pragma once
// Standard input when it is a pipe or a file: a thread reads it ahead, so
// that the program can wait for it and for the window's messages at once.

#include <windows.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

namespace quombel {

// The most read ahead and not yet taken: a few blocks, as on Linux, however
// fast the input comes.
inline constexpr std::size_t kStdinReadAhead = 16384;

struct StdinReader {
  HANDLE input = nullptr;
  HANDLE ready = nullptr;  // set while bytes wait or the input has ended
  std::mutex lock;
  std::condition_variable room;  // told when bytes are taken
  std::deque<unsigned char> bytes;
  bool ended = false;
  bool started = false;
};

// Starts the reading thread; false when there is no thread to read with
// (the input then reads as ended).
bool start_stdin_reader(StdinReader& reader, HANDLE input);

// The next byte read ahead, -1 when none waits; ended tells the end from a
// wait for more.
int take_stdin_byte(StdinReader& reader, bool& ended);

}  // namespace quombel
