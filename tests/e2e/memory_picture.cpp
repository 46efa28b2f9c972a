// The picture the in-memory backend computes for a run with its answers on a
// pipe, at the time of day given: the demonstration runs as the program runs,
// with the system's console font, until it asks for a byte beyond the first
// COUNT bytes of ANSWERS, as the real program then waits for the pipe. The
// picture's attributes at that moment, 640 x 480 bytes row by row, go to OUT.
//
//     e2e_memory_picture HH:MM:SS COUNT ANSWERS OUT
//
// Exit status 0 once the picture is written; 2 when the run ended before.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "demo/flow.h"
#include "platform/font_files/font_files.h"
#include "platform/memory/memory_platform.h"
#include "services/services.h"
#include "support/picture_file.h"

namespace quombel {
namespace {

struct PictureTaken {};

class PipedRun : public MemoryPlatform {
 public:
  PipedRun(std::string answers, std::size_t count, std::string out)
      : answers_(std::move(answers)), count_(count), out_(std::move(out)) {
    answers_as_keys = false;
    text_to_screen = false;
  }

  bool load_font(Font& font, std::string& reason) override {
    return load_console_font(font, reason);
  }

  int read_stdin_byte() override {
    if (given_ < count_ && given_ < answers_.size()) {
      return static_cast<unsigned char>(answers_[given_++]);
    }
    testing::write_picture_file(source, out_);
    throw PictureTaken{};
  }

 private:
  std::string answers_;
  std::size_t count_;
  std::string out_;
  std::size_t given_ = 0;
};

}  // namespace
}  // namespace quombel

int main(int argc, char** argv) {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  if (argc != 5 || std::sscanf(argv[1], "%d:%d:%d", &hours, &minutes, &seconds) != 3) {
    std::fputs("usage: e2e_memory_picture HH:MM:SS COUNT ANSWERS OUT\n", stderr);
    return 1;
  }
  quombel::PipedRun platform(argv[3], std::strtoul(argv[2], nullptr, 10), argv[4]);
  platform.time = quombel::TimeOfDay{hours, minutes, seconds, 0};
  const auto services = std::make_unique<quombel::Services>(platform);
  try {
    quombel::run_demo(*services);
  } catch (const quombel::PictureTaken&) {
    return 0;
  } catch (const quombel::ProcessEnded& ended) {
    std::fprintf(stderr, "the run ended with status %d before the picture\n", ended.status);
  }
  return 2;
}
