#pragma once
// Where a recording is written on Windows: a new hidden file beside the one
// it is named for, which takes that one's place (MoveFileExW, replacing it)
// once it holds a first whole frame, so that nothing that was there is
// harmed by a recording that never gets that far, nor by another run
// recording to the same name (each writes a file of its own; the one that
// takes the place later stays). A device (NUL) is written as it is.
// A run killed before its first frame leaves its hidden file behind:
// Windows cannot give a file a name after it was made without one.
// The file is the recording's sink (platform/gif/gif_sink.h).

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/gif/gif_sink.h"

namespace quombel {

struct Win32RecordFile {
  std::wstring target;  // the file the recording is to become
  std::wstring beside;  // the new one written meanwhile; empty when writing the target itself
  HANDLE handle = INVALID_HANDLE_VALUE;
  long long length = 0;   // of what was written
  bool in_place = false;  // the target is now the recording
  bool device = false;    // written as it is: no length to cut
  // Why the sink failed, each time: a reason handed on stays as it was.
  std::deque<std::string> error_words;
};

// Opens the file for the recording named path (UTF-8). False with a
// one-line reason when it cannot be written, or not in place (a pipe, the
// standard output's "-"); nothing is then left open or made.
bool open_record_file(Win32RecordFile& file, const std::string& path, std::string& reason);

// The sink that writes into the open file, which takes the target's place
// once its first frame is whole; its reasons are system_error_words', kept
// in the file as long as it lasts.
GifSink record_file_sink(Win32RecordFile& file);

// Puts the file written into the target's place; does nothing once there.
// False, with the system's error, when it cannot.
bool put_record_file_in_place(Win32RecordFile& file);

// Closes the file; one that never took the target's place is removed.
void close_record_file(Win32RecordFile& file);

// The words for a system error, as the Linux program says the same fault
// where it has one (a full disk, a missing folder, no permission).
std::string system_error_words(DWORD error);

}  // namespace quombel
