#include "platform/win32/stdin_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace quombel {
namespace {

constexpr std::size_t kFileSize = 1 << 20;

std::size_t bytes_ahead(StdinReader& reader) {
  const std::lock_guard<std::mutex> hold(reader.lock);
  return reader.bytes.size();
}

// A file far larger than the reader may hold: it reads no further than its
// bound until the bytes are taken, then hands out every one, in order, and the end.
TEST(StdinReader, ReadsAheadNoFurtherThanItsBound) {
  wchar_t folder[MAX_PATH];
  wchar_t path[MAX_PATH];
  ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
  ASSERT_NE(GetTempFileNameW(folder, L"qin", 0, path), 0u);
  HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  std::vector<unsigned char> content(kFileSize);
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<unsigned char>(i % 251);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, content.data(), kFileSize, &written, nullptr));
  ASSERT_EQ(written, kFileSize);
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);

  StdinReader reader;
  ASSERT_TRUE(start_stdin_reader(reader, file));
  // The reader fills up to its bound, then waits for room.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (bytes_ahead(reader) < kStdinReadAhead && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_LE(bytes_ahead(reader), kStdinReadAhead);
  EXPECT_FALSE(reader.ended);

  std::size_t taken = 0;
  bool ended = false;
  bool in_order = true;
  while (!ended) {
    const int byte = take_stdin_byte(reader, ended);
    if (byte >= 0) {
      in_order = in_order && taken < kFileSize && byte == content[taken];
      ++taken;
    } else if (!ended) {
      ASSERT_EQ(WaitForSingleObject(reader.ready, 5000), WAIT_OBJECT_0) << "after " << taken;
    }
  }
  EXPECT_EQ(taken, kFileSize);
  EXPECT_TRUE(in_order);
  CloseHandle(file);
}

}  // namespace
}  // namespace quombel
