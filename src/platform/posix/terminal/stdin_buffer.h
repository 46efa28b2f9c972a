#pragma once
// Standard input when it is not the console (a pipe or a file): read ahead in
// blocks and handed out a byte at a time. The waiting for it is the
// backend's, which watches its window meanwhile.

#include <cstddef>
#include <vector>

namespace quombel {

struct StdinBuffer {
  std::vector<char> bytes;  // read ahead, not yet handed out
  std::size_t next = 0;
  bool ended = false;  // the end of the input, or an error reading it
};

// Whether a byte read ahead is waiting.
bool stdin_byte_waiting(const StdinBuffer& buffer);

// The next byte read ahead, 0 to 255; only when one is waiting.
int take_stdin_byte(StdinBuffer& buffer);

// Whether fd has something to read (bytes or the end) without waiting.
bool stdin_readable(int fd);

// Reads the next block from fd, without waiting when fd does not block. The
// end of the input or an error sets ended; a read that would block leaves
// the buffer empty and not ended.
void fill_stdin_buffer(StdinBuffer& buffer, int fd);

}  // namespace quombel
