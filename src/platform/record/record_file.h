#pragma once
// Where a recording is written: a new file beside the one it is named for
// (with no name of its own until then, where the file system allows), which
// takes that one's place once it holds a first whole frame, so that
// nothing that was there is harmed by a recording that never gets that far,
// nor by another run recording to the same name (each writes a file of its
// own; the one that takes the place later stays). Through a link, the file
// it leads to is the one replaced. A device (/dev/null, say) is written as it
// is, having no place to take. The file is the recording's sink
// (gif_sink.h): written in place with pwrite, a file-size limit failing a
// write as a full disk does.

#include <string>

#include "platform/gif/gif_sink.h"

namespace quombel {

struct RecordFile {
  std::string target;  // the file the recording is to become
  std::string beside;  // the new one written meanwhile; empty when writing the target itself
  int fd = -1;
  long long length = 0;   // of what was written
  bool in_place = false;  // the target is now the recording
  bool device = false;    // the target is a device, which has no length to cut
};

// Opens the file for the recording named path, and sees to it that a
// file-size limit fails a write rather than ending the process. False with a
// one-line reason when it cannot be written, or not in place (a pipe, a
// terminal, the standard output's "-"); nothing is then left open or made.
bool open_record_file(RecordFile& file, const std::string& path, std::string& reason);

// The sink that writes into the open file, which takes the target's place
// once its first frame is whole; its reasons are the system's (errno's).
GifSink record_file_sink(RecordFile& file);

// Puts the file written into the target's place; does nothing once there.
// False, with errno set, when it cannot.
bool put_record_file_in_place(RecordFile& file);

// Closes the file; one that never took the target's place is removed.
void close_record_file(RecordFile& file);

}  // namespace quombel
