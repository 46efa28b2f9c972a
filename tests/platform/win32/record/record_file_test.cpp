/*
 * Runs the recorder's file handling on real files in a temporary folder. A recording is opened on
 * a target path, written through the GifSink made from it, and closed, while the test reads the
 * target and lists the folder at each stage. Until the first frame is written the output sits in a
 * second file beside the target, and after closing the target is alone again.
 */
#include "platform/win32/record/record_file_win32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quombel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The process id and tick count in the name keep runs apart. Removal takes an error_code because
// an exception leaving a destructor would end the test program.
struct Folder {
  fs::path path =
      fs::temp_directory_path() / ("quombel-record-" + std::to_string(GetCurrentProcessId()) + "-" +
                                   std::to_string(GetTickCount64()));
  Folder() { fs::create_directories(path); }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(path)) {
      found.push_back(entry.path().filename().string());
    }
    return found;
  }
};

std::string read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// call opens the path.
void write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

bool end_with(GifSink& sink, long long offset, const std::string& text) {
  const char* why = nullptr;
  return sink.end_with(sink.place, offset, reinterpret_cast<const std::uint8_t*>(text.data()),
                       text.size(), why);
}

// A file already there is left as it was until the first whole frame, and
// then replaced; a recording that never gets there leaves it, and nothing
// beside it.
TEST(Win32RecordFile, ReplacesAFileOnlyAtTheFirstFrame) {
  for (const bool framed : {false, true}) {
    SCOPED_TRACE(framed);
    Folder folder;
    const fs::path target = folder.path / "run.gif";
    write(target, "an older file\n");
    Win32RecordFile file;
    std::string reason;
    ASSERT_TRUE(open_record_file(file, target.string(), reason)) << reason;
    EXPECT_EQ(read(target), "an older file\n");
    EXPECT_EQ(folder.names().size(), 2u) << "a file of its own beside";
    GifSink sink = record_file_sink(file);
    if (framed) {
      ASSERT_TRUE(end_with(sink, 0, "GIF89a and a frame;"));
      EXPECT_EQ(read(target), "GIF89a and a frame;");
      // A missing file fails here too, since INVALID_FILE_ATTRIBUTES has the hidden bit set.
      EXPECT_EQ(GetFileAttributesW(target.wstring().c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
      // A frame made again that came out shorter: the old one's tail is cut.
      ASSERT_TRUE(end_with(sink, 6, " a;"));
      EXPECT_EQ(read(target), "GIF89a a;");
    }
    close_record_file(file);
    EXPECT_EQ(read(target), framed ? "GIF89a a;" : "an older file\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"run.gif"});
  }
}

TEST(Win32RecordFile, RefusesWhatCannotBeWrittenInPlace) {
  Folder folder;
  struct Case {
    std::string path;
    std::string reason;
  };
  for (const Case& c :
       {Case{"-",
             "standard output carries the program's text; ./- names a file "
             "called -"},
        Case{folder.path.string(), "Is a directory"},
        Case{(folder.path / "missing" / "run.gif").string(), "No such file or directory"}}) {
    Win32RecordFile file;
    std::string reason;
    EXPECT_FALSE(open_record_file(file, c.path, reason)) << c.path;
    EXPECT_EQ(reason, c.reason);
    // A refused open leaves no handle behind, and the folder check after the loop shows that no
    // file was created either.
    EXPECT_EQ(file.handle, INVALID_HANDLE_VALUE);
  }
  EXPECT_TRUE(folder.names().empty());
}

}  // namespace
}  // namespace quombel
