/*
 * Moves the text cursor together with session.shown, the index of the entry character whose cell
 * it stands on. Writing a character advances both and move_back_to takes both back, so redraw can
 * work in indexes instead of rows and columns. The cursor mark is separate: it flips pixels in the
 * picture and moves neither.
 */
#include "services/input/edit_screen.h"

#include "services/screen/picture.h"
#include "services/screen/text.h"

namespace quombel {

namespace {

constexpr std::uint8_t kBlockGlyph = 219;
constexpr std::uint8_t kHalfBlockGlyph = 220;

// Writes the character of index shown (or a blank past the end) and moves on.
void write_shown(EditSession& session, std::uint8_t code) {
  put_char(session.services, code);
  ++session.shown;
}

}  // namespace

void step_back(TextState& text) {
  // A pending wrap, column 81, steps back to 80, the cell just written.
  if (text.column > 1) {
    --text.column;
  } else if (text.row > kWindowTop) {
    --text.row;
    text.column = kTextColumns;
  }
}

void move_back_to(EditSession& session, std::size_t index) {
  while (session.shown > index) {
    step_back(session.services.text);
    --session.shown;
  }
}

void settle_pending_wrap(EditSession& session) {
  TextState& text = session.services.text;
  if (text.column <= kTextColumns) return;
  const LineEntry& entry = session.entry;
  const std::uint8_t code =
      entry.cursor < entry.text.size() ? static_cast<std::uint8_t>(entry.text[entry.cursor]) : ' ';
  write_shown(session, code);
  step_back(text);
  --session.shown;
}

void redraw(EditSession& session, std::size_t from, std::size_t old_length) {
  const LineEntry& entry = session.entry;
  move_back_to(session, from);
  for (std::size_t i = from; i < entry.text.size(); ++i) {
    write_shown(session, static_cast<std::uint8_t>(entry.text[i]));
  }
  // When "abcd" loses its b, from is 1 and old_length 4: c and d are rewritten, then one blank
  // covers the old d.
  for (std::size_t i = entry.text.size(); i < old_length; ++i) write_shown(session, ' ');
  move_back_to(session, entry.text.size());
  // With the cursor before the end, at least one step back follows, which already leaves a pending
  // wrap.
  if (entry.cursor == entry.text.size()) {
    settle_pending_wrap(session);
  } else {
    move_back_to(session, entry.cursor);
  }
}

void toggle_cursor_mark(Services& services, bool insert_mode) {
  const TextState& text = services.text;
  if (text.column < 1 || text.column > kTextColumns || text.row < 1 || text.row > kBottomLine) {
    return;
  }
  const auto& glyph = services.screen.font.glyphs[insert_mode ? kHalfBlockGlyph : kBlockGlyph];
  Picture& picture = services.screen.picture;
  const int left = kCellWidth * (text.column - 1);
  const int top = kCellHeight * (text.row - 1);
  for (int line = 0; line < kCellHeight; ++line) {
    for (int bit = 0; bit < kCellWidth; ++bit) {
      // The high bit of a glyph row is its leftmost pixel.
      if ((glyph[line] & (0x80 >> bit)) == 0) continue;
      const int x = left + bit;
      const int y = top + line;
      set_pixel(picture, x, y,
                static_cast<std::uint8_t>(pixel_at(picture, x, y) ^ text.text_color));
    }
  }
  mark_rows_written(picture, top, top + kCellHeight);
}

}  // namespace quombel
