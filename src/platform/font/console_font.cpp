#include "platform/font/console_font.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/font/cp437_unicode.h"
#include "platform/font/utf8.h"

namespace quombel {

namespace {

constexpr int kGlyphRows = 16;

constexpr std::array<std::uint8_t, 2> kPsf1Magic = {0x36, 0x04};
constexpr std::uint8_t kPsf1Mode512 = 0x01;
constexpr std::uint8_t kPsf1ModeHasTable = 0x02;
constexpr std::uint8_t kPsf1ModeHasSequences = 0x04;
constexpr std::uint16_t kPsf1Separator = 0xFFFF;
constexpr std::uint16_t kPsf1SequenceStart = 0xFFFE;

constexpr std::array<std::uint8_t, 4> kPsf2Magic = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::size_t kPsf2HeaderSize = 32;
constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::uint8_t kPsf2Separator = 0xFF;
constexpr std::uint8_t kPsf2SequenceStart = 0xFE;

// The glyph bitmaps of a decoded file and, per code page 437 code, the first
// glyph whose Unicode table names the code's character, if any (combining
// sequences are left out: no single code names them).
struct PsfContents {
  std::size_t glyph_offset = 0;
  std::size_t glyph_count = 0;
  std::array<std::optional<std::size_t>, 256> named_glyph{};
};

// The code page 437 codes in the order of the characters they show, so that a
// table entry finds its code by a binary search.
struct CodeOfCharacter {
  char32_t character = 0;
  std::uint8_t code = 0;
};

constexpr std::array<CodeOfCharacter, 256> codes_by_character() {
  std::array<CodeOfCharacter, 256> codes{};
  for (std::size_t code = 0; code < codes.size(); ++code) {
    codes[code] = CodeOfCharacter{kCp437Unicode[code], static_cast<std::uint8_t>(code)};
  }
  std::sort(codes.begin(), codes.end(), [](const CodeOfCharacter& a, const CodeOfCharacter& b) {
    return a.character < b.character;
  });
  return codes;
}

constexpr std::array<CodeOfCharacter, 256> kCodesByCharacter = codes_by_character();

// A table entry: the glyph becomes its character's, unless an earlier glyph
// named the character first.
void name_glyph(PsfContents& font, std::size_t glyph, char32_t character) {
  const auto found = std::lower_bound(
      kCodesByCharacter.begin(), kCodesByCharacter.end(), character,
      [](const CodeOfCharacter& entry, char32_t wanted) { return entry.character < wanted; });
  if (found == kCodesByCharacter.end() || found->character != character) return;
  std::optional<std::size_t>& named = font.named_glyph[found->code];
  if (!named) named = glyph;
}

std::uint32_t read_u32(const std::vector<std::uint8_t>& data, std::size_t at) {
  return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
         static_cast<std::uint32_t>(data[at + 2]) << 16 |
         static_cast<std::uint32_t>(data[at + 3]) << 24;
}

template <std::size_t N>
bool starts_with(const std::vector<std::uint8_t>& data, const std::array<std::uint8_t, N>& magic) {
  return data.size() >= N && std::equal(magic.begin(), magic.end(), data.begin());
}

// PSF1 table: little-endian 16-bit code points per glyph, each list ended by
// 0xFFFF; after 0xFFFE come sequences, which no single code can name.
bool read_psf1_table(const std::vector<std::uint8_t>& data, std::size_t at, PsfContents& font,
                     std::string& reason) {
  for (std::size_t glyph = 0; glyph < font.glyph_count; ++glyph) {
    bool in_sequences = false;
    for (;;) {
      if (at + 2 > data.size()) {
        reason = "its Unicode table is cut short";
        return false;
      }
      const std::uint16_t value = static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
      at += 2;
      if (value == kPsf1Separator) break;
      if (value == kPsf1SequenceStart) {
        in_sequences = true;
      } else if (!in_sequences) {
        name_glyph(font, glyph, value);
      }
    }
  }
  return true;
}

bool decode_psf1(const std::vector<std::uint8_t>& data, PsfContents& font, std::string& reason) {
  if (data.size() < 4) {
    reason = "its header is cut short";
    return false;
  }
  const std::uint8_t mode = data[2];
  const std::uint8_t height = data[3];
  if (height != kGlyphRows) {
    reason = "its glyphs are " + std::to_string(height) + " rows high, not 16";
    return false;
  }
  font.glyph_offset = 4;
  font.glyph_count = (mode & kPsf1Mode512) != 0 ? 512 : 256;
  const std::size_t table_at = font.glyph_offset + font.glyph_count * kGlyphRows;
  if (data.size() < table_at) {
    reason = "its glyph data is cut short";
    return false;
  }
  const bool has_table = (mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)) != 0;
  return !has_table || read_psf1_table(data, table_at, font, reason);
}

// The code point of the UTF-8 sequence at data[at], moving at past it;
// nothing when the sequence is malformed or cut short.
std::optional<char32_t> read_utf8(const std::vector<std::uint8_t>& data, std::size_t& at) {
  Utf8Decoder decoder;
  while (at < data.size()) {
    const Utf8Step step = feed_utf8(decoder, data[at]);
    if (step.feed_again) return std::nullopt;
    ++at;
    if (step.character) {
      if (step.malformed) return std::nullopt;
      return step.character;
    }
  }
  return std::nullopt;
}

// PSF2 table: UTF-8 code points per glyph, each list ended by 0xFF; after
// 0xFE come sequences.
bool read_psf2_table(const std::vector<std::uint8_t>& data, std::size_t at, PsfContents& font,
                     std::string& reason) {
  for (std::size_t glyph = 0; glyph < font.glyph_count; ++glyph) {
    bool in_sequences = false;
    for (;;) {
      if (at >= data.size()) {
        reason = "its Unicode table is cut short";
        return false;
      }
      if (data[at] == kPsf2Separator) {
        ++at;
        break;
      }
      if (data[at] == kPsf2SequenceStart) {
        ++at;
        in_sequences = true;
        continue;
      }
      const std::optional<char32_t> code_point = read_utf8(data, at);
      if (!code_point) {
        reason = "its Unicode table holds malformed UTF-8";
        return false;
      }
      if (!in_sequences) name_glyph(font, glyph, *code_point);
    }
  }
  return true;
}

bool decode_psf2(const std::vector<std::uint8_t>& data, PsfContents& font, std::string& reason) {
  if (data.size() < kPsf2HeaderSize) {
    reason = "its header is cut short";
    return false;
  }
  const std::uint32_t header_size = read_u32(data, 8);
  const std::uint32_t flags = read_u32(data, 12);
  const std::uint32_t count = read_u32(data, 16);
  const std::uint32_t glyph_bytes = read_u32(data, 20);
  const std::uint32_t height = read_u32(data, 24);
  const std::uint32_t width = read_u32(data, 28);
  if (width != 8 || height != kGlyphRows || glyph_bytes != kGlyphRows) {
    reason = "its glyphs are " + std::to_string(width) + " x " + std::to_string(height) +
             " pixels, not 8 x 16";
    return false;
  }
  if (header_size < kPsf2HeaderSize || count == 0) {
    reason = "its header is malformed";
    return false;
  }
  const std::uint64_t table_at =
      static_cast<std::uint64_t>(header_size) + static_cast<std::uint64_t>(count) * glyph_bytes;
  if (table_at > data.size()) {
    reason = "its glyph data is cut short";
    return false;
  }
  font.glyph_offset = header_size;
  font.glyph_count = count;
  const bool has_table = (flags & kPsf2HasTable) != 0;
  return !has_table || read_psf2_table(data, static_cast<std::size_t>(table_at), font, reason);
}

// The glyph to show for a code page 437 code: the first whose Unicode list
// names the code's character, else the glyph at the code's own index.
std::optional<std::size_t> glyph_for(const PsfContents& font, std::size_t code) {
  if (font.named_glyph[code]) return font.named_glyph[code];
  if (code < font.glyph_count) return code;
  return std::nullopt;
}

}  // namespace

bool decode_psf(const std::vector<std::uint8_t>& data, Font& font, std::string& reason) {
  PsfContents contents;
  bool decoded = false;
  if (data.size() > kLargestConsoleFont) {
    reason = kTooLargeForAFont;
  } else if (starts_with(data, kPsf2Magic)) {
    decoded = decode_psf2(data, contents, reason);
  } else if (starts_with(data, kPsf1Magic)) {
    decoded = decode_psf1(data, contents, reason);
  } else {
    reason = "it is not a PSF font";
  }
  if (!decoded) return false;
  Font placed;
  for (std::size_t code = 0; code < placed.glyphs.size(); ++code) {
    const std::optional<std::size_t> glyph = glyph_for(contents, code);
    if (!glyph) continue;
    const std::size_t at = contents.glyph_offset + *glyph * kGlyphRows;
    std::copy(data.begin() + static_cast<std::ptrdiff_t>(at),
              data.begin() + static_cast<std::ptrdiff_t>(at + kGlyphRows),
              placed.glyphs[code].begin());
  }
  font = placed;
  return true;
}

}  // namespace quombel
