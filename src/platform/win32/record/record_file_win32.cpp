/*
 * Writes a recording through a Windows handle and hands the GIF writer a sink for it.
 * open_record_file first probes the target, then either keeps a device's handle or creates a
 * hidden file beside the target. Each successful end_with sets the recorded length and calls
 * put_record_file_in_place, which moves the hidden file over the target the first time and does
 * nothing after that. close_record_file ends the handle and deletes a hidden file that was never
 * moved. Win32RecordFile carries the handle, names, length and flags between these calls.
 */
#include "platform/win32/record/record_file_win32.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/gif/record_name.h"

namespace quombel {

namespace {

constexpr int kTriesForAName = 100;
// WriteFile takes its size as a DWORD, so larger blocks go out in pieces of at most 1 GiB.
constexpr DWORD kLongestWrite = 1u << 30;

// The first call only measures, the second fills the string; a failed measure gives an empty
// string.
std::wstring wide_of(const std::string& text) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(std::max(size, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

// A hidden name beside target, after it, for the try-th attempt.
std::wstring hidden_name(const std::wstring& target, int attempt) {
  // The name stays in the target's folder, so the later move is a plain rename. For C:\out\a.gif,
  // process 42 and attempt 0 it is C:\out\.a.gif-42-0.part; the colon covers a name such as
  // C:a.gif.
  const std::size_t cut = target.find_last_of(L"\\/:");
  const std::size_t name_at = cut == std::wstring::npos ? 0 : cut + 1;
  std::wstring name = target.substr(0, name_at);
  name.append(1, L'.').append(target, name_at).append(1, L'-');
  name.append(std::to_wstring(GetCurrentProcessId())).append(1, L'-');
  name.append(std::to_wstring(attempt)).append(L".part");
  return name;
}

// Shared for deleting, so that the file can be renamed and removed while open.
HANDLE create(const std::wstring& path, DWORD disposition, DWORD attributes) {
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                     disposition, attributes, nullptr);
}

bool fail(std::string& reason, DWORD error) {
  reason = system_error_words(error);
  return false;
}

// The target as it is, when it is a device; refused when it is a pipe.
bool open_device(Win32RecordFile& file, HANDLE handle, std::string& reason) {
  if (GetFileType(handle) == FILE_TYPE_PIPE) {
    CloseHandle(handle);
    reason = "a pipe, which a recording cannot be written back into";
    return false;
  }
  // The file now owns the handle. With in_place set and beside empty, nothing is moved or deleted
  // later.
  file.handle = handle;
  file.in_place = true;
  file.device = true;
  return true;
}

bool write_all(HANDLE handle, long long offset, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    // Each write names its own position, so overwrite and end_with need no seek between them.
    // Offset 0x100000005 splits into Offset 5 and OffsetHigh 1.
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    place.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const auto asked = static_cast<DWORD>(std::min<std::size_t>(size, kLongestWrite));
    DWORD written = 0;
    if (!WriteFile(handle, data, asked, &written, &place)) return false;
    if (written == 0) {
      // A write of nothing that succeeds leaves no error of its own, and failed reads GetLastError
      // for the reason.
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    data += written;
    size -= written;
    offset += written;
  }
  return true;
}

bool failed(Win32RecordFile& file, const char*& why) {
  // push_back on a deque does not move the strings already in it, so a why handed out earlier
  // stays valid.
  file.error_words.push_back(system_error_words(GetLastError()));
  why = file.error_words.back().c_str();
  return false;
}

bool overwrite(void* place, long long offset, const std::uint8_t* data, std::size_t size,
               const char*& why) {
  Win32RecordFile& file = *static_cast<Win32RecordFile*>(place);
  return write_all(file.handle, offset, data, size) || failed(file, why);
}

bool end_with(void* place, long long offset, const std::uint8_t* data, std::size_t size,
              const char*& why) {
  Win32RecordFile& file = *static_cast<Win32RecordFile*>(place);
  if (!write_all(file.handle, offset, data, size)) {
    // Some of it may be in, past the end: the next end is cut there.
    file.length = std::numeric_limits<long long>::max();
    return failed(file, why);
  }
  const long long end = offset + static_cast<long long>(size);
  // A frame made again that came out shorter leaves the old one's tail behind.
  FILE_END_OF_FILE_INFO cut{};
  cut.EndOfFile.QuadPart = end;
  // With length 500, 150 bytes written at 300 end at 450, and the file is cut there. After a
  // failed write length is the largest value, so the next success cuts too.
  if (end < file.length && !file.device &&
      !SetFileInformationByHandle(file.handle, FileEndOfFileInfo, &cut, sizeof cut)) {
    return failed(file, why);
  }
  file.length = end;
  return put_record_file_in_place(file) || failed(file, why);
}

}  // namespace

GifSink record_file_sink(Win32RecordFile& file) {
  return GifSink{&file, end_with, overwrite};
}

bool open_record_file(Win32RecordFile& file, const std::string& path, std::string& reason) {
  file = Win32RecordFile{};
  if (!record_name_allowed(path, reason)) return false;
  file.target = wide_of(path);
  // Opened as it is, to see what it is: a file that may not be written is not replaced either.
  const HANDLE existing = create(file.target, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
  if (existing == INVALID_HANDLE_VALUE) {
    // Saved now, because GetFileAttributesW may replace the last error.
    const DWORD error = GetLastError();
    // Opening a folder this way fails with an access error, so its attributes are needed to tell
    // it apart.
    const DWORD attributes = GetFileAttributesW(file.target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      reason = "Is a directory";
      return false;
    }
    // Only a missing file may go on to be created; a missing folder ends here.
    if (error != ERROR_FILE_NOT_FOUND) return fail(reason, error);
  } else if (GetFileType(existing) != FILE_TYPE_DISK) {
    return open_device(file, existing, reason);
  } else {
    // This handle was only a probe: the old contents stay untouched until the move.
    CloseHandle(existing);
  }
  for (int attempt = 0; attempt < kTriesForAName; ++attempt) {
    file.beside = hidden_name(file.target, attempt);
    // CREATE_NEW refuses a name that exists, so another run's file is never opened; only that
    // refusal leads to the next number.
    file.handle = create(file.beside, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN);
    if (file.handle != INVALID_HANDLE_VALUE) return true;
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  const DWORD error = GetLastError();
  file.beside.clear();
  return fail(reason, error);
}

bool put_record_file_in_place(Win32RecordFile& file) {
  if (file.in_place) return true;
  // The handle stays open across the move, which its delete sharing permits, and later frames go
  // on through it.
  if (!MoveFileExW(file.beside.c_str(), file.target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return false;
  }
  // Hidden only while it was not yet the recording.
  SetFileAttributesW(file.target.c_str(), FILE_ATTRIBUTE_NORMAL);
  file.in_place = true;
  return true;
}

void close_record_file(Win32RecordFile& file) {
  if (file.handle == INVALID_HANDLE_VALUE) return;
  CloseHandle(file.handle);
  // Resetting the handle makes a second close do nothing.
  file.handle = INVALID_HANDLE_VALUE;
  if (!file.in_place && !file.beside.empty()) DeleteFileW(file.beside.c_str());
}

std::string system_error_words(DWORD error) {
  struct Words {
    DWORD error;
    const char* words;
  };
  static constexpr std::array<Words, 8> kLinuxWords{{
      {ERROR_FILE_NOT_FOUND, "No such file or directory"},
      {ERROR_PATH_NOT_FOUND, "No such file or directory"},
      {ERROR_ACCESS_DENIED, "Permission denied"},
      {ERROR_WRITE_PROTECT, "Read-only file system"},
      {ERROR_DISK_FULL, "No space left on device"},
      {ERROR_HANDLE_DISK_FULL, "No space left on device"},
      {ERROR_FILE_TOO_LARGE, "File too large"},
      {ERROR_SHARING_VIOLATION, "the file is in use by another program"},
  }};
  for (const Words& known : kLinuxWords) {
    if (known.error == error) return known.words;
  }
  // The system allocates this buffer, so it is released with LocalFree once copied.
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string words = length > 0 ? std::string(text, length) : "error " + std::to_string(error);
  if (text != nullptr) LocalFree(text);
  // System messages usually end in a full stop and a line break, which would spoil a one-line
  // reason.
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.' ||
                            words.back() == ' ')) {
    words.pop_back();
  }
  return words;
}

}  // namespace quombel
