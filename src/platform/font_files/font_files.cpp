/*
 * Finds a console font by trying each file name in each folder, in order, until one decodes. A
 * candidate is read with a size cap, unpacked if it starts with the gzip mark, and handed to
 * decode_psf. A file that cannot be opened is passed over, while one that was read but refused
 * leaves its reason, and the search goes on. Only when every candidate has failed does the caller
 * get a reason: the first refusal, if there was one.
 */
#include "platform/font_files/font_files.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

namespace quombel {

namespace {

const std::vector<std::string> kFontFolders = {
    "/usr/share/consolefonts", "/usr/share/kbd/consolefonts", "/usr/lib/kbd/consolefonts",
    "/lib/kbd/consolefonts"};
constexpr std::array<std::string_view, 3> kFontFiles = {kConsoleFontName, "default8x16.psfu.gz",
                                                        "default8x16.psf"};

// Reads at most one byte more than the largest console font, enough to tell
// that a file is larger.
bool read_file(const std::string& path, std::vector<std::uint8_t>& data) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  data.resize(kLargestConsoleFont + 1);
  file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  data.resize(static_cast<std::size_t>(file.gcount()));
  // A file shorter than the buffer sets eofbit and failbit, which is the normal case here; only
  // badbit means a read error.
  return !file.bad();
}

std::string folder_list(const std::vector<std::string>& folders) {
  std::string list;
  for (const std::string& folder : folders) list += (list.empty() ? "" : ", ") + folder;
  return list;
}

}  // namespace

bool gunzip(const std::vector<std::uint8_t>& data, std::vector<std::uint8_t>& out) {
  if (data.size() < 2 || data[0] != 0x1F || data[1] != 0x8B) {
    out = data;
    return true;
  }
  z_stream stream{};
  // 16 added to the window bits asks for a gzip header and trailer.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return false;
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  out.clear();
  std::array<std::uint8_t, 16384> chunk{};
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    status = inflate(&stream, Z_NO_FLUSH);
    // With the input used up but the chunk full, the loop goes round again, as inflate may hold
    // more output; if it has none it answers Z_BUF_ERROR and the unpacking ends here as failed.
    if (status != Z_OK && status != Z_STREAM_END) break;
    // out is at most kLargestConsoleFont long here, so room is at least 1, and out can grow to one
    // byte past the limit but no further.
    const std::size_t room = kLargestConsoleFont + 1 - out.size();
    const std::size_t got = std::min(room, chunk.size() - stream.avail_out);
    out.insert(out.end(), chunk.data(), chunk.data() + got);
    if (out.size() > kLargestConsoleFont) {
      status = Z_BUF_ERROR;  // too large to be a font: the rest is left packed
      break;
    }
    // No progress with input left means the stream ends early.
    if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
      status = Z_DATA_ERROR;
    }
  }
  inflateEnd(&stream);
  return status == Z_STREAM_END;
}

bool load_console_font(Font& font, std::string& reason) {
  return load_console_font(kFontFolders, font, reason);
}

bool load_console_font(const std::vector<std::string>& folders, Font& font, std::string& reason) {
  std::string failure;
  for (const std::string& folder : folders) {
    for (const std::string_view file : kFontFiles) {
      const std::string path = (std::filesystem::path(folder) / file).string();
      std::vector<std::uint8_t> raw;
      if (!read_file(path, raw)) continue;
      std::vector<std::uint8_t> data;
      std::string why;
      if (raw.size() > kLargestConsoleFont) {
        why = kTooLargeForAFont;
      } else if (!gunzip(raw, data)) {
        // Only the size limit leaves data longer than kLargestConsoleFont, so its length tells the
        // two failures apart.
        why = data.size() > kLargestConsoleFont ? kTooLargeForAFont : "it is not valid gzip data";
      } else if (decode_psf(data, font, why)) {
        return true;
      }
      if (failure.empty()) failure = "the console font " + path + " cannot be used: " + why;
    }
  }
  const std::string package =
      " (it comes with the " + std::string(kConsoleFontPackage) + " package)";
  if (!failure.empty()) {
    reason = failure + package;
  } else {
    reason = "the console font " + std::string(kConsoleFontName) + " was not found in " +
             folder_list(folders) + package;
  }
  return false;
}

}  // namespace quombel
