/*
 * Runs the stdin buffer against real pipes: a test writes to one end, fills the buffer from the
 * other and takes the bytes out. A fill brings in what is there, and the end is noted only by a
 * fill that finds the pipe drained and its write end closed.
 */
#include "platform/posix/terminal/stdin_buffer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace quombel {
namespace {

struct Pipe {
  int read_end = -1;
  int write_end = -1;
  Pipe() {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    read_end = fds[0];
    write_end = fds[1];
  }
  ~Pipe() {
    close(read_end);
    if (write_end >= 0) close(write_end);
  }
};

std::string take_all(StdinBuffer& buffer) {
  std::string taken;
  while (stdin_byte_waiting(buffer)) taken.push_back(static_cast<char>(take_stdin_byte(buffer)));
  return taken;
}

TEST(StdinBuffer, HandsOutWhatWasWrittenThenTheEnd) {
  Pipe pipe;
  StdinBuffer buffer;
  EXPECT_FALSE(stdin_readable(pipe.read_end));
  ASSERT_EQ(write(pipe.write_end, "ab\xff", 3), 3);
  EXPECT_TRUE(stdin_readable(pipe.read_end));
  fill_stdin_buffer(buffer, pipe.read_end);
  ASSERT_TRUE(stdin_byte_waiting(buffer));
  EXPECT_EQ(take_stdin_byte(buffer), 'a');
  EXPECT_EQ(take_all(buffer), "b\xff");
  EXPECT_FALSE(buffer.ended);

  close(pipe.write_end);
  // Marks the end as closed, so that the destructor does not close the same descriptor again.
  pipe.write_end = -1;
  EXPECT_TRUE(stdin_readable(pipe.read_end)) << "the end is something to read";
  fill_stdin_buffer(buffer, pipe.read_end);
  EXPECT_FALSE(stdin_byte_waiting(buffer));
  EXPECT_TRUE(buffer.ended);
}

TEST(StdinBuffer, ANonBlockingReadWithNothingThereIsNoEnd) {
  Pipe pipe;
  ASSERT_EQ(fcntl(pipe.read_end, F_SETFL, O_NONBLOCK), 0);
  StdinBuffer buffer;
  // The read fails here for want of data instead of returning 0 bytes, and only the latter may set
  // ended.
  fill_stdin_buffer(buffer, pipe.read_end);
  EXPECT_FALSE(stdin_byte_waiting(buffer));
  EXPECT_FALSE(buffer.ended);
}

TEST(StdinBuffer, ReadsInBlocks) {
  Pipe pipe;
  const std::string text(5000, 'x');
  ASSERT_EQ(write(pipe.write_end, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  StdinBuffer buffer;
  // One fill takes at most 4096 of the 5000 bytes, which leaves 904 for the next.
  fill_stdin_buffer(buffer, pipe.read_end);
  EXPECT_EQ(take_all(buffer).size(), 4096u);
  fill_stdin_buffer(buffer, pipe.read_end);
  EXPECT_EQ(take_all(buffer).size(), 904u);
}

}  // namespace
}  // namespace quombel
