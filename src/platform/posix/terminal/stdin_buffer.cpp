/*
 * Keeps one block of standard input and hands it out a byte at a time, the caller refilling it
 * once it is used up.
 */
#include "platform/posix/terminal/stdin_buffer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace quombel {

namespace {

constexpr std::size_t kBlockSize = 4096;

}  // namespace

bool stdin_byte_waiting(const StdinBuffer& buffer) {
  return buffer.next < buffer.bytes.size();
}

int take_stdin_byte(StdinBuffer& buffer) {
  // Goes through unsigned char so that byte 0xFF comes out as 255, not as -1.
  return static_cast<unsigned char>(buffer.bytes[buffer.next++]);
}

bool stdin_readable(int fd) {
  pollfd watch{fd, POLLIN, 0};
  return poll(&watch, 1, 0) == 1;
}

void fill_stdin_buffer(StdinBuffer& buffer, int fd) {
  // Drops bytes not yet handed out, so refill only when none is waiting.
  buffer.bytes.resize(kBlockSize);
  buffer.next = 0;
  for (;;) {
    const ssize_t count = read(fd, buffer.bytes.data(), buffer.bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && errno == EAGAIN) {
      buffer.bytes.clear();
      return;
    }
    if (count <= 0) {
      buffer.bytes.clear();
      buffer.ended = true;
      return;
    }
    buffer.bytes.resize(static_cast<std::size_t>(count));
    return;
  }
}

}  // namespace quombel
