// The console-font reader on arbitrary files: PSF1 or PSF2, plain or gzip,
// truncated, with absurd glyph counts and sizes or huge Unicode tables. The
// first byte of an input says whether the rest is the file itself (0) or
// the plain contents of a file that is gzipped here first (1), so that the
// search reaches inside gzip files as easily as around them.
//
// What gzip packs, gunzip gives back unchanged. A font that is refused comes
// with a reason and leaves the font it was read into as it was. A font that
// is read holds in each code either nothing or one of the file's own glyphs,
// and the glyph of that very index when the file has no Unicode table.

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/font_files/font_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Glyph = std::array<std::uint8_t, 16>;
using quombel::fuzz::fail;

// Console fonts are tens of kilobytes; larger inputs are left to the
// reader's own limit, which unit tests hold it to.
constexpr std::size_t kLargestInput = 64 * 1024;

Bytes gzip(const Bytes& plain) {
  z_stream stream{};
  // 16 added to the window bits asks for a gzip header and trailer.
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    fail("deflateInit2");
  }
  Bytes packed(deflateBound(&stream, static_cast<uLong>(plain.size())));
  stream.next_in = const_cast<Bytef*>(plain.data());
  stream.avail_in = static_cast<uInt>(plain.size());
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) fail("deflate");
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

std::uint32_t u32_at(const Bytes& data, std::size_t at) {
  return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
         static_cast<std::uint32_t>(data[at + 2]) << 16 |
         static_cast<std::uint32_t>(data[at + 3]) << 24;
}

// Where a font's glyphs stand, as its header says, and whether it says it
// has a Unicode table.
struct GlyphArea {
  std::uint64_t offset = 0;
  std::uint64_t count = 0;
  bool has_table = false;
};

GlyphArea glyph_area(const Bytes& data) {
  if (data.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A &&
      data[3] == 0x86) {
    if (data.size() < 32) fail("a PSF2 font without a whole header was read");
    return GlyphArea{u32_at(data, 8), u32_at(data, 16), (u32_at(data, 12) & 1) != 0};
  }
  if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {
    return GlyphArea{4, (data[2] & 1) != 0 ? 512u : 256u, (data[2] & 6) != 0};
  }
  fail("a file that is neither PSF1 nor PSF2 was read as a font");
}

Glyph glyph_in(const Bytes& data, std::uint64_t at) {
  Glyph glyph;
  std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), glyph.size(), glyph.begin());
  return glyph;
}

void check_font(const Bytes& data, const quombel::Font& font) {
  const GlyphArea area = glyph_area(data);
  if (area.offset + area.count * 16 > data.size()) fail("glyphs were read past the file's end");
  std::set<Glyph> own;
  for (std::uint64_t g = 0; g < area.count; ++g) own.insert(glyph_in(data, area.offset + 16 * g));
  for (std::size_t code = 0; code < font.glyphs.size(); ++code) {
    const Glyph& glyph = font.glyphs[code];
    if (!area.has_table) {
      const Glyph expected = code < area.count ? glyph_in(data, area.offset + 16 * code) : Glyph{};
      if (glyph != expected) fail("code %zu does not hold the glyph of its index", code);
    } else if (glyph != Glyph{} && own.count(glyph) == 0) {
      fail("code %zu holds a glyph that is not in the file", code);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > kLargestInput) return 0;
  const bool packed_here = data[0] == 1;
  const Bytes contents(data + 1, data + size);
  const Bytes file = packed_here ? gzip(contents) : contents;

  Bytes plain;
  if (!quombel::gunzip(file, plain)) {
    if (packed_here) fail("gunzip refuses what gzip packed");
    return 0;
  }
  if (packed_here && plain != contents) fail("gunzip does not give back what gzip packed");

  quombel::Font font;
  for (auto& glyph : font.glyphs) glyph.fill(0xA5);
  const quombel::Font before = font;
  std::string reason;
  if (!quombel::decode_psf(plain, font, reason)) {
    if (reason.empty()) fail("a font is refused without a reason");
    if (font.glyphs != before.glyphs) fail("a refused font changes the font read into");
    return 0;
  }
  check_font(plain, font);
  return 0;
}
