// Reads a recording as a viewer shows it, for the end-to-end tests to check:
//
//     e2e_gif_picture FILE OUT
//
// Prints "screen WIDTH HEIGHT VERSION LOOPS" and the palette as "colour R G
// B" lines, then one line per frame, "frame X Y WIDTH HEIGHT DELAY DISPOSAL
// CRC32", where the CRC-32 is that of the whole picture once the frame is
// drawn; writes the last picture (its colour indices, row by row) to OUT.
// Exit status 0 once the file has read as a whole GIF, 1 otherwise.

#include <zlib.h>

#include <cstdio>
#include <vector>

#include "support/gif_frames.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: e2e_gif_picture FILE OUT\n", stderr);
    return 1;
  }
  std::vector<std::uint8_t> last;
  const quombel::testing::GifFile file = quombel::testing::read_gif(
      argv[1],
      [&last](const quombel::testing::GifFrame& frame, const std::vector<std::uint8_t>& picture) {
        const auto crc = crc32(0, picture.data(), static_cast<uInt>(picture.size()));
        std::printf("frame %d %d %d %d %d %d %lu\n", frame.x, frame.y, frame.width, frame.height,
                    frame.delay, frame.disposal, crc);
        last = picture;
      });
  if (!file.fault.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], file.fault.c_str());
    return 1;
  }
  std::printf("screen %d %d %s %d\n", file.width, file.height, file.version.c_str(),
              file.loops ? 1 : 0);
  for (const GifColorType& colour : file.palette) {
    std::printf("colour %d %d %d\n", colour.Red, colour.Green, colour.Blue);
  }
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr || std::fwrite(last.data(), 1, last.size(), out) != last.size() ||
      std::fclose(out) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
