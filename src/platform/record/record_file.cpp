#include "platform/record/record_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/gif/record_name.h"

namespace quombel {

namespace {

constexpr int kFlags = O_WRONLY | O_CLOEXEC;
constexpr int kTriesForAName = 100;

// The file a link leads to, through every link on the way; the path itself
// when it is none.
std::string followed(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_symlink(path, error)) return path;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
  return error ? path : resolved.string();
}

// A hidden name beside target, after it, for the try-th attempt.
std::string hidden_name(const std::string& target, int attempt) {
  const std::filesystem::path place(target);
  // Appended piece by piece: GCC 12 warns falsely of a chain of +.
  std::string name(1, '.');
  name.append(place.filename().string()).append(1, '-').append(std::to_string(getpid()));
  name.append(1, '-').append(std::to_string(attempt)).append(".part");
  return (place.parent_path() / name).string();
}

// Gives the file of fd, made with no name, the first hidden name beside
// target that is free.
bool name_file(int fd, const std::string& target, std::string& beside) {
  const std::string made = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < kTriesForAName; ++attempt) {
    beside = hidden_name(target, attempt);
    // Through /proc, which needs no privilege; without /proc, the way that does.
    if (linkat(AT_FDCWD, made.c_str(), AT_FDCWD, beside.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        (errno == ENOENT && linkat(fd, "", AT_FDCWD, beside.c_str(), AT_EMPTY_PATH) == 0)) {
      return true;
    }
    if (errno != EEXIST) break;
  }
  const int error = errno;
  beside.clear();
  errno = error;
  return false;
}

// A new file in the folder of target, made with the mode of the file it is
// to replace, if any: with no name at all where the file system can make
// one (so that a run killed before its first frame leaves nothing behind),
// else hidden and named after target.
int open_beside(const std::string& target, const struct stat* existing, std::string& beside) {
  const std::filesystem::path folder = std::filesystem::path(target).parent_path();
  int fd = open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | kFlags, 0666);
  for (int attempt = 0; fd < 0 && attempt < kTriesForAName; ++attempt) {
    beside = hidden_name(target, attempt);
    fd = open(beside.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int error = errno;
    beside.clear();
    errno = error;
    return -1;
  }
  if (existing != nullptr) fchmod(fd, existing->st_mode & 07777);
  return fd;
}

// The target as it is, when it is a device: not blocking, so that one that
// would wait (a terminal's hang-up) is refused rather than waited for.
bool open_device(RecordFile& file, std::string& reason) {
  const int fd = open(file.target.c_str(), kFlags | O_NONBLOCK);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  if (lseek(fd, 0, SEEK_SET) < 0) {
    reason = "not a file that can be written in place";
    close(fd);
    return false;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file.fd = fd;
  file.in_place = true;
  file.device = true;
  return true;
}

bool write_all(int fd, long long offset, const std::uint8_t* data, std::size_t size,
               const char*& why) {
  while (size > 0) {
    const ssize_t written = pwrite(fd, data, size, offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      why = std::strerror(written == 0 ? ENOSPC : errno);
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
    offset += written;
  }
  return true;
}

bool overwrite(void* place, long long offset, const std::uint8_t* data, std::size_t size,
               const char*& why) {
  return write_all(static_cast<RecordFile*>(place)->fd, offset, data, size, why);
}

bool end_with(void* place, long long offset, const std::uint8_t* data, std::size_t size,
              const char*& why) {
  RecordFile& file = *static_cast<RecordFile*>(place);
  if (!write_all(file.fd, offset, data, size, why)) {
    // Some of it may be in, past the end: the next end is cut there.
    file.length = std::numeric_limits<long long>::max();
    return false;
  }
  const long long end = offset + static_cast<long long>(size);
  // A frame made again that came out shorter leaves the old one's tail behind.
  if (end < file.length && !file.device && ftruncate(file.fd, end) != 0) {
    why = std::strerror(errno);
    return false;
  }
  file.length = end;
  if (!put_record_file_in_place(file)) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

// Opens the file for path as open_record_file does.
bool open_target(RecordFile& file, const std::string& path, std::string& reason) {
  file = RecordFile{};
  if (!record_name_allowed(path, reason)) return false;
  file.target = followed(path);
  struct stat existing {};
  const bool exists = stat(file.target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) {
    reason = std::strerror(EISDIR);
    return false;
  }
  if (exists && S_ISFIFO(existing.st_mode)) {
    reason = "a pipe, which a recording cannot be written back into";
    return false;
  }
  if (exists && !S_ISREG(existing.st_mode)) return open_device(file, reason);
  // A file that may not be written is not replaced either.
  if (exists && access(file.target.c_str(), W_OK) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  file.fd = open_beside(file.target, exists ? &existing : nullptr, file.beside);
  if (file.fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

GifSink record_file_sink(RecordFile& file) {
  return GifSink{&file, end_with, overwrite};
}

bool open_record_file(RecordFile& file, const std::string& path, std::string& reason) {
  if (!open_target(file, path, reason)) return false;
  // A write past the limit then fails with EFBIG, which stops the recording
  // as a full disk does.
  signal(SIGXFSZ, SIG_IGN);
  return true;
}

bool put_record_file_in_place(RecordFile& file) {
  if (file.in_place) return true;
  if (file.beside.empty() && !name_file(file.fd, file.target, file.beside)) return false;
  if (rename(file.beside.c_str(), file.target.c_str()) != 0) return false;
  file.in_place = true;
  return true;
}

void close_record_file(RecordFile& file) {
  if (file.fd < 0) return;
  close(file.fd);
  file.fd = -1;
  if (!file.in_place && !file.beside.empty()) unlink(file.beside.c_str());
}

}  // namespace quombel
