#pragma once
// The picture the in-memory platform shows, written to a file as its 640 x 480
// colour attributes row by row, for the checks that hold a real window's
// picture against it.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace quombel::testing {

// A file that cannot be written ends the program with status 1, its reason on
// standard error.
inline void write_picture_file(const DisplaySource& source, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  const std::size_t size = std::size_t{kPictureWidth} * kPictureHeight;
  if (file == nullptr || std::fwrite(source.attributes, 1, size, file) != size ||
      std::fclose(file) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

}  // namespace quombel::testing
