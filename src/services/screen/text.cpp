// Characters on the graphics screen: opaque 8 x 16 cells, the pending wrap,
// scrolling of the text window, items that start a new line when they do not
// fit, and the cursor and colour settings.

#include "services/screen/text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "services/screen/number_format.h"
#include "services/screen/picture.h"
#include "services/stop/stop.h"

namespace quombel {

namespace {

constexpr std::size_t kRowBytes = static_cast<std::size_t>(kCellHeight) * kPictureWidth;

// For each glyph row byte, its 8 pixels as 0xFF (ink, the leftmost pixel in
// the most significant bit) or 0 (background), in picture order.
constexpr std::array<std::array<std::uint8_t, kCellWidth>, 256> kRowMasks = [] {
  std::array<std::array<std::uint8_t, kCellWidth>, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int bit = 0; bit < kCellWidth; ++bit) {
      masks[bits][bit] = (bits & (0x80 >> bit)) != 0 ? 0xFF : 0x00;
    }
  }
  return masks;
}();

// Moves the window's rows but its first up by one and blanks its last row;
// the rows below the window stay.
void scroll_window(Services& services) {
  Picture& picture = services.screen.picture;
  std::uint8_t* const top = picture.pixels.data() + (kWindowTop - 1) * kRowBytes;
  const std::size_t moved_rows = kWindowBottom - kWindowTop;
  std::memmove(top, top + kRowBytes, moved_rows * kRowBytes);
  std::fill(top + moved_rows * kRowBytes, top + (moved_rows + 1) * kRowBytes, std::uint8_t{0});
  mark_rows_written(picture, (kWindowTop - 1) * kCellHeight, kWindowBottom * kCellHeight);
}

// An item of this length starts on the next line unless it fits the rest of
// this one; the first column always takes it.
void fit_item(Services& services, std::size_t length) {
  const TextState& text = services.text;
  const std::size_t room = static_cast<std::size_t>(kTextColumns + 1 - text.column);
  if (length > room && text.column != 1) new_line(services);
}

// Down one row, scrolling at the window's last row; the bottom line counts
// as the window's last row.
void line_feed(Services& services) {
  TextState& text = services.text;
  if (text.row == kBottomLine) text.row = kWindowBottom;
  if (text.row == kWindowBottom) {
    scroll_window(services);
  } else {
    ++text.row;
  }
}

}  // namespace

void put_char(Services& services, std::uint8_t code) {
  TextState& text = services.text;
  if (text.column > kTextColumns) new_line(services);
  Picture& picture = services.screen.picture;
  const auto& glyph = services.screen.font.glyphs[code];
  std::uint8_t* cell = picture.pixels.data() + (text.row - 1) * kRowBytes +
                       static_cast<std::size_t>(text.column - 1) * kCellWidth;
  // Each glyph row becomes 8 pixels at once: its byte mask, and the colour
  // in every byte.
  const std::uint64_t colour = text.text_color * 0x0101010101010101ULL;
  for (int line = 0; line < kCellHeight; ++line, cell += kPictureWidth) {
    std::uint64_t mask;
    std::memcpy(&mask, kRowMasks[glyph[line]].data(), sizeof mask);
    const std::uint64_t row = mask & colour;
    std::memcpy(cell, &row, sizeof row);
  }
  mark_rows_written(picture, (text.row - 1) * kCellHeight, text.row * kCellHeight);
  ++text.column;
}

void new_line(Services& services) {
  services.text.column = 1;
  line_feed(services);
}

void print_string(Services& services, std::string_view text, bool line_end) {
  fit_item(services, text.size());
  for (const char c : text) put_char(services, static_cast<std::uint8_t>(c));
  if (line_end) new_line(services);
}

void print_number(Services& services, Single value) {
  const std::string item = format_number(value) + " ";
  fit_item(services, item.size());
  for (const char c : item) put_char(services, static_cast<std::uint8_t>(c));
}

void set_text_color(Services& services, std::int16_t color, std::source_location site) {
  if (color < 0 || color > 15) error_stop(services, kIllegalFunctionCall, site);
  services.text.text_color = static_cast<std::uint8_t>(color);
}

void locate(Services& services, std::int16_t row, std::int16_t column, std::source_location site) {
  TextState& text = services.text;
  const bool row_ok = (row >= 1 && row <= kWindowBottom) || row == kBottomLine;
  const bool column_ok = column >= 1 && column <= kTextColumns;
  if (!row_ok || !column_ok) error_stop(services, kIllegalFunctionCall, site);
  text.row = static_cast<std::uint8_t>(row);
  text.column = static_cast<std::uint8_t>(column);
}

void teletype_char(Services& services, std::uint8_t code) {
  if (code == '\r') {
    services.text.column = 1;
  } else if (code == '\n') {
    line_feed(services);
  } else {
    put_char(services, code);
  }
}

}  // namespace quombel
