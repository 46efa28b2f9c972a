// The pictures the in-memory backend computes for a run of the web page: the
// page's address read and its run made as the page makes it, with the
// system's console font. At each wait the picture (640 x 480 attributes, row
// by row) goes to OUT/wait-N.bin, N counted from 1, and the keys of the Nth
// batch are typed (characters in code page 437; an empty batch types
// nothing). The run stops at the first wait after the last batch.
//
//     web_memory_waits ADDRESS OUT BATCH...
//
// Exit status 0 once the pictures are written; 2 when the run ended before,
// with its status and output on standard error.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/web/start/page_start.h"
#include "demo/options_run.h"
#include "platform/font_files/font_files.h"
#include "platform/memory/memory_platform.h"
#include "services/services.h"
#include "support/picture_file.h"

namespace quombel {
namespace {

struct PicturesTaken {};

class PageRun : public MemoryPlatform {
 public:
  PageRun(std::string out, std::vector<std::string> batches)
      : out_(std::move(out)), batches_(std::move(batches)) {}

  bool load_font(Font& font, std::string& reason) override {
    return load_console_font(font, reason);
  }
  void wait_key() override {
    if (keys.empty()) take_picture();
    MemoryPlatform::wait_key();
  }
  void wait_until(MonotonicTime deadline) override {
    if (keys.empty()) take_picture();
    MemoryPlatform::wait_until(deadline);
  }
  void pause_until(MonotonicTime deadline) override {
    take_picture();
    MemoryPlatform::pause_until(deadline);
  }

 private:
  void take_picture() {
    ++waits_;
    testing::write_picture_file(source, out_ + "/wait-" + std::to_string(waits_) + ".bin");
    if (waits_ > batches_.size()) throw PicturesTaken{};
    std::vector<KeyPress> batch;
    for (const char c : batches_[waits_ - 1]) batch.push_back({static_cast<std::uint8_t>(c), 0});
    arrivals.push_back(batch);
  }

  std::string out_;
  std::vector<std::string> batches_;
  std::size_t waits_ = 0;
};

}  // namespace
}  // namespace quombel

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: web_memory_waits ADDRESS OUT BATCH...\n", stderr);
    return 1;
  }
  const quombel::PageStart start = quombel::decide_page_start(argv[1]);
  if (!start.options.run) {
    std::fputs(start.options.err.c_str(), stderr);
    return 2;
  }
  quombel::PageRun platform(argv[2], std::vector<std::string>(argv + 3, argv + argc));
  platform.someone_answers = !start.saver;
  quombel::OptionsRun run;
  try {
    quombel::run_with_options(run, platform, start.options);
  } catch (const quombel::PicturesTaken&) {
    return 0;
  } catch (const quombel::ProcessEnded& ended) {
    std::fprintf(stderr, "the run ended with status %d before its last wait\n%s%s", ended.status,
                 platform.stdout_text.c_str(), platform.stderr_text.c_str());
  }
  return 2;
}
