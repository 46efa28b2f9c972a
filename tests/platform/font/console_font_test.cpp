#include "platform/font_files/font_files.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace quombel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Glyph = std::array<std::uint8_t, 16>;

void put_u32(Bytes& data, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A glyph whose rows all hold the same byte, so that each source glyph is
// recognisable after placement.
Glyph marked(std::uint8_t mark) {
  Glyph glyph;
  glyph.fill(mark);
  return glyph;
}

// A PSF2 font of 8 x 16 glyphs, glyph i filled with i + 1; the table bytes
// (UTF-8 lists ended by 0xFF) follow when given.
Bytes psf2(std::uint32_t count, const Bytes& table, std::uint32_t width = 8,
           std::uint32_t height = 16) {
  Bytes data = {0x72, 0xB5, 0x4A, 0x86};
  put_u32(data, 0);                      // version
  put_u32(data, 32);                     // header size
  put_u32(data, table.empty() ? 0 : 1);  // flags: has a Unicode table
  put_u32(data, count);
  put_u32(data, height * ((width + 7) / 8));
  put_u32(data, height);
  put_u32(data, width);
  for (std::uint32_t i = 0; i < count; ++i) {
    const Glyph glyph = marked(static_cast<std::uint8_t>(i + 1));
    data.insert(data.end(), glyph.begin(), glyph.end());
  }
  data.insert(data.end(), table.begin(), table.end());
  return data;
}

// A PSF1 font of 256 glyphs, glyph i filled with i; a table of 16-bit words
// follows when given.
Bytes psf1(const std::vector<std::uint16_t>& table, std::uint8_t height = 16) {
  Bytes data = {0x36, 0x04, static_cast<std::uint8_t>(table.empty() ? 0 : 2), height};
  for (int i = 0; i < 256; ++i) {
    for (int row = 0; row < height; ++row) data.push_back(static_cast<std::uint8_t>(i));
  }
  for (const std::uint16_t word : table) {
    data.push_back(static_cast<std::uint8_t>(word));
    data.push_back(static_cast<std::uint8_t>(word >> 8));
  }
  return data;
}

// A PSF2 header alone, with the given glyph count and header size.
Bytes psf2_header(std::uint32_t count, std::uint32_t header_size) {
  Bytes data = psf2(1, {0x41, 0xFF});
  data.resize(32);
  for (int i = 0; i < 4; ++i) {
    data[8 + i] = static_cast<std::uint8_t>(header_size >> (8 * i));
    data[16 + i] = static_cast<std::uint8_t>(count >> (8 * i));
  }
  return data;
}

// A PSF2 font of one glyph whose Unicode list holds table_bytes bytes: 'A'
// over and over, then the list's end.
Bytes one_glyph_with_table_of(std::size_t table_bytes) {
  Bytes table(table_bytes - 1, 0x41);
  table.push_back(0xFF);
  return psf2(1, table);
}

void write_file(const std::filesystem::path& path, const Bytes& data) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

Bytes gzip_of(const Bytes& plain) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  Bytes out(deflateBound(&stream, static_cast<uLong>(plain.size())) + 256);
  stream.next_in = const_cast<Bytef*>(plain.data());
  stream.avail_in = static_cast<uInt>(plain.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

TEST(InstalledFont, HasTheStandardShapesAtTheirCodes) {
  Font font;
  std::string reason;
  ASSERT_TRUE(load_console_font(font, reason)) << reason;
  EXPECT_EQ(font.glyphs['A'], (Glyph{0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6,
                                     0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00}));
  EXPECT_EQ(font.glyphs[219], marked(0xFF)) << "the full block";
  EXPECT_EQ(font.glyphs[220],
            (Glyph{0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}))
      << "the lower half block";
  EXPECT_EQ(font.glyphs[' '], Glyph{});
}

TEST(DecodePsf, PutsPsf2GlyphsAtTheirCodePage437CodesThroughTheTable) {
  const Bytes table = {
      0xE2, 0x96, 0x88, 0xFE, 0x42, 0xCC, 0x81, 0xFF,  // glyph 0: U+2588; 'B' only in a sequence
      0x41, 0xCE, 0x91, 0xFF,                          // glyph 1: 'A' and U+0391
      0xC3, 0xA9, 0xFF,                                // glyph 2: U+00E9, code 130
  };
  Font font;
  std::string reason;
  ASSERT_TRUE(decode_psf(psf2(3, table), font, reason)) << reason;
  EXPECT_EQ(font.glyphs[219], marked(1));
  EXPECT_EQ(font.glyphs['A'], marked(2));
  EXPECT_EQ(font.glyphs[130], marked(3));
  // Codes the table does not name take the glyph of their own index, if any.
  EXPECT_EQ(font.glyphs[0], marked(1));
  EXPECT_EQ(font.glyphs[1], marked(2));
  EXPECT_EQ(font.glyphs[2], marked(3));
  EXPECT_EQ(font.glyphs['B'], Glyph{});
}

TEST(DecodePsf, PutsPsf1GlyphsThroughTheTableAndByIndexWithout) {
  // Glyph 5 shows 'A', glyph 65 the full block; every other list is empty,
  // and glyph 9 names 'C' only after the sequence mark.
  std::vector<std::uint16_t> table;
  for (int glyph = 0; glyph < 256; ++glyph) {
    if (glyph == 5) table.push_back(0x0041);
    if (glyph == 65) table.push_back(0x2588);
    if (glyph == 9) table.insert(table.end(), {0xFFFE, 0x0043, 0x0301});
    table.push_back(0xFFFF);
  }
  Font font;
  std::string reason;
  ASSERT_TRUE(decode_psf(psf1(table), font, reason)) << reason;
  EXPECT_EQ(font.glyphs['A'], marked(5));
  EXPECT_EQ(font.glyphs[219], marked(65));
  EXPECT_EQ(font.glyphs[5], marked(5));
  EXPECT_EQ(font.glyphs['C'], marked('C'));

  ASSERT_TRUE(decode_psf(psf1({}), font, reason)) << reason;
  for (int code = 0; code < 256; ++code) ASSERT_EQ(font.glyphs[code], marked(code)) << code;
}

// The replacement character is a code point like any other in a table; only
// malformed UTF-8 spoils it.
TEST(DecodePsf, TakesAnEncodedReplacementCharacterInTheTable) {
  Font font;
  std::string reason;
  ASSERT_TRUE(decode_psf(psf2(2, {0xEF, 0xBF, 0xBD, 0xFF, 0x41, 0xFF}), font, reason)) << reason;
  EXPECT_EQ(font.glyphs['A'], marked(2));
}

TEST(DecodePsf, RejectsDataThatIsNoUsable8x16Font) {
  const Bytes good_table = {0x41, 0xFF};
  Bytes cut_glyphs = psf2(2, {});
  cut_glyphs.pop_back();
  Bytes cut_psf1 = psf1({});
  cut_psf1.resize(4 + 255 * 16);
  struct Case {
    const char* name;
    Bytes data;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"no magic", Bytes(5000, 0x20)},
      {"psf2 header cut", Bytes{0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0}},
      {"psf2 too wide", psf2(1, {}, 9, 16)},
      {"psf2 too short", psf2(1, {}, 8, 14)},
      {"psf2 no glyphs", psf2(0, {})},
      {"psf2 glyphs cut", cut_glyphs},
      {"psf2 table cut", psf2(2, good_table)},
      {"psf2 bad UTF-8", psf2(1, {0xC3, 0x41, 0xFF})},
      {"psf2 overlong UTF-8", psf2(1, {0xC1, 0x81, 0xFF})},
      {"psf2 UTF-8 surrogate", psf2(1, {0xED, 0xA0, 0x80, 0xFF})},
      {"psf2 absurd glyph count", psf2_header(0xFFFFFFFF, 32)},
      {"psf2 absurd header size", psf2_header(1, 0xFFFFFFFF)},
      {"larger than any console font", one_glyph_with_table_of(kLargestConsoleFont)},
      {"psf1 header cut", Bytes{0x36, 0x04, 0}},
      {"psf1 8 rows", psf1({}, 8)},
      {"psf1 glyphs cut", cut_psf1},
      {"psf1 table cut", psf1({0x0041, 0xFFFF})},
  };
  for (const Case& c : cases) {
    Font font;
    font.glyphs[7] = marked(0x5A);
    std::string reason;
    EXPECT_FALSE(decode_psf(c.data, font, reason)) << c.name;
    EXPECT_FALSE(reason.empty()) << c.name;
    EXPECT_EQ(font.glyphs[7], marked(0x5A)) << c.name << ": the font is left as it was";
  }
}

TEST(Gunzip, InflatesGzipAndPassesPlainDataThrough) {
  const Bytes plain = psf1({});
  Bytes out;
  ASSERT_TRUE(gunzip(gzip_of(plain), out));
  EXPECT_EQ(out, plain);
  ASSERT_TRUE(gunzip(plain, out));
  EXPECT_EQ(out, plain);

  Bytes cut = gzip_of(plain);
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(gunzip(cut, out));
  Bytes corrupt = gzip_of(plain);
  corrupt[corrupt.size() / 2] ^= 0xFF;
  corrupt[corrupt.size() / 2 + 1] ^= 0xFF;
  EXPECT_FALSE(gunzip(corrupt, out));
}

TEST(DecodePsf, TheFirstGlyphThatNamesACharacterHasItsCode) {
  const Bytes table = {
      0x42, 0x41, 0x42, 0xFF,  // glyph 0: 'B', 'A', 'B' again
      0x41, 0xFF,              // glyph 1: 'A' again
      0x43, 0x41, 0xFF,        // glyph 2: 'C', 'A' again
  };
  Font font;
  std::string reason;
  ASSERT_TRUE(decode_psf(psf2(3, table), font, reason)) << reason;
  EXPECT_EQ(font.glyphs['A'], marked(1));
  EXPECT_EQ(font.glyphs['B'], marked(1));
  EXPECT_EQ(font.glyphs['C'], marked(3));
}

TEST(Gunzip, StopsAtTheLargestConsoleFont) {
  const Bytes bomb = gzip_of(Bytes(16 << 20, 0));  // 16 MiB of zeros, 16 KB packed
  Bytes out;
  EXPECT_FALSE(gunzip(bomb, out));
  EXPECT_EQ(out.size(), kLargestConsoleFont + 1) << "no more is unpacked than it takes to tell";

  const Bytes just_fits(kLargestConsoleFont, 0x41);
  ASSERT_TRUE(gunzip(gzip_of(just_fits), out));
  EXPECT_EQ(out, just_fits);
}

// A hostile font: one glyph and a Unicode table of 16 MiB, which packs into
// a few kilobytes. It is refused for its size, whether packed or not, and a
// font just under the limit is still read.
TEST(LoadConsoleFont, RefusesAFontLargerThanAnyConsoleFont) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("console_font_large_" + std::to_string(std::random_device{}()));
  const std::vector<std::string> folders = {folder.string()};
  std::filesystem::create_directories(folder);
  const Bytes hostile = one_glyph_with_table_of(16 << 20);
  const Bytes packed = gzip_of(hostile);
  ASSERT_LT(packed.size(), 64u << 10);
  struct Case {
    const char* file;
    const Bytes* data;
  };
  for (const Case& c : {Case{"default8x16.psf.gz", &packed}, Case{"default8x16.psf", &hostile}}) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    write_file(folder / c.file, *c.data);
    Font font;
    font.glyphs['A'] = marked(0x5A);
    std::string reason;
    EXPECT_FALSE(load_console_font(folders, font, reason)) << c.file;
    EXPECT_NE(reason.find((folder / c.file).string() + " cannot be used: it is larger than any "
                                                       "console font (over 1 MiB)"),
              std::string::npos)
        << reason;
    EXPECT_NE(reason.find("console-data"), std::string::npos) << reason;
    EXPECT_EQ(font.glyphs['A'], marked(0x5A)) << c.file;
  }

  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  write_file(folder / "default8x16.psf.gz",
             gzip_of(one_glyph_with_table_of(kLargestConsoleFont - 64)));
  Font font;
  std::string reason;
  EXPECT_TRUE(load_console_font(folders, font, reason)) << reason;
  EXPECT_EQ(font.glyphs['A'], marked(1));
  std::filesystem::remove_all(folder);
}

TEST(LoadConsoleFont, ReadsFromTheGivenFoldersAndNamesThePackageWhenNothingIsThere) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("console_font_test_" + std::to_string(std::random_device{}()));
  const std::vector<std::string> folders = {folder.string()};
  std::filesystem::create_directories(folder);
  Font font;
  std::string reason;
  EXPECT_FALSE(load_console_font(folders, font, reason));
  EXPECT_NE(reason.find("default8x16.psf.gz"), std::string::npos) << reason;
  EXPECT_NE(reason.find("console-data"), std::string::npos) << reason;
  EXPECT_NE(reason.find(folder.string()), std::string::npos) << reason;

  // A broken file is named with what is wrong with it.
  {
    std::ofstream file(folder / "default8x16.psf.gz", std::ios::binary);
    file << "not a font";
  }
  EXPECT_FALSE(load_console_font(folders, font, reason));
  EXPECT_NE(reason.find("not a PSF font"), std::string::npos) << reason;
  EXPECT_NE(reason.find("console-data"), std::string::npos) << reason;

  // The uncompressed name is tried too.
  std::filesystem::remove(folder / "default8x16.psf.gz");
  const Bytes plain = psf1({});
  {
    std::ofstream file(folder / "default8x16.psf", std::ios::binary);
    file.write(reinterpret_cast<const char*>(plain.data()),
               static_cast<std::streamsize>(plain.size()));
  }
  EXPECT_TRUE(load_console_font(folders, font, reason)) << reason;
  EXPECT_EQ(font.glyphs[200], marked(200));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quombel
