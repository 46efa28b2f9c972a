/*
 * Checks the text layer by making its calls on the fixture's services and reading the result back
 * from the picture's pixels. Output goes through print_string, print_number, put_char or
 * teletype_char into cells of 8 by 16 pixels, and row and cells turn those cells back into
 * characters by matching them with the font. The cursor in services->text carries over from call
 * to call, so many steps place it with locate first. Column 81 is a valid cursor value: it marks a
 * full line whose wrap waits for the next character.
 */
#include "services/screen/text.h"

#include <cfloat>
#include <string>
#include <vector>

#include "screen_rig.h"
#include "services/screen/key_labels.h"
#include "services/screen/number_format.h"
#include "support/screen_reader.h"

namespace quombel::testing {
namespace {

class Text : public ScreenTest {
 protected:
  std::string row(int r) const { return row_text(*services, r); }
  // Keeps trailing blanks, which row drops, so a check that must see a printed space at the end of
  // an item has to use this one.
  std::string cells(int r, int first, int last) const {
    return row_cells(*services, r, first, last);
  }
  void expect_cursor(int r, int c) const {
    EXPECT_EQ(services->text.row, r);
    EXPECT_EQ(services->text.column, c);
  }
  // Writes a row's number in each of rows 1 to 29.
  void number_the_rows() {
    // Printed without a line end, so row 29 is filled without scrolling and row 30 stays
    // untouched.
    for (int r = 1; r <= 29; ++r) {
      locate(*services, static_cast<std::int16_t>(r), 1);
      print_string(*services, "row " + std::to_string(r), false);
    }
  }
};

TEST(FormatNumber, WritesTheListFormOfASingle) {
  struct Case {
    Single value;
    const char* text;
  };
  // At most seven significant digits are kept: 12345678 rounds to 1.234568E+07. Below 1 the plain
  // form is used while seven decimals hold the digits, so 0.0000123 stays .0000123, but 0.01234567
  // would need eight and takes the exponent. The sign has a column of its own, blank for zero and
  // positive values, -0.0 included.
  const std::vector<Case> cases = {
      {1, " 1"},
      {123, " 123"},
      {4001, " 4001"},
      {100, " 100"},
      {9999999, " 9999999"},
      {10000000, " 1E+07"},
      {10000001, " 1E+07"},
      {10000005, " 1.000001E+07"},
      {12345678, " 1.234568E+07"},
      {16777216, " 1.677722E+07"},
      {16781216, " 1.678122E+07"},
      {20000000, " 2E+07"},
      {-16777216, "-1.677722E+07"},
      {1234567.5f, " 1234568"},
      {1234.5f, " 1234.5"},
      {123456.7f, " 123456.7"},
      {999999.96875f, " 1000000"},  // seven 9s carry into a single 1
      {0, " 0"},
      {-0.0f, " 0"},
      {0.5f, " .5"},
      {-2.5f, "-2.5"},
      {0.1f, " .1"},
      {0.001f, " .001"},
      {0.0000001f, " .0000001"},
      {0.00000001f, " 1E-08"},
      {0.0000123f, " .0000123"},
      {0.01234567f, " 1.234567E-02"},
      {FLT_MAX, " 3.402823E+38"},
      {-FLT_MIN, "-1.175494E-38"},
      {1e-45f, " 1.401298E-45"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_number(c.value), c.text) << "value " << c.value;
  }
}

TEST_F(Text, NumbersAreItemsWithATrailingSpace) {
  print_string(*services, "P.S. -Your command processed ", false);
  print_number(*services, 1);
  print_string(*services, " commands!", true);
  // Two blanks stand on each side where items meet: the number brings its sign column and a
  // trailing space, and the texts add their own.
  EXPECT_EQ(row(1), "P.S. -Your command processed  1  commands!");
  print_string(*services, "P.S. -Your command processed ", false);
  print_number(*services, 16777216);
  print_string(*services, " commands!", true);
  EXPECT_EQ(row(2), "P.S. -Your command processed  1.677722E+07  commands!");
  expect_cursor(3, 1);
}

TEST_F(Text, ItemsThatDoNotFitStartOnTheNextLine) {
  // 14 characters with the trailing space: no room in column 70.
  locate(*services, 4, 70);
  print_number(*services, -12345678);
  EXPECT_EQ(row(4), "");
  EXPECT_EQ(row(5), "-1.234568E+07");
  // Column 1 plus 14 characters: the trailing space is counted here although row cannot show it.
  expect_cursor(5, 15);

  // The same item exactly filling the line stays, leaving a pending wrap.
  locate(*services, 7, 67);
  // Columns 67 to 80 are exactly 14 cells, so the item stays and the cursor rests at 81 instead of
  // moving to row 8.
  print_number(*services, -12345678);
  EXPECT_EQ(cells(7, 67, 80), "-1.234568E+07 ");
  expect_cursor(7, 81);
  // At a pending wrap there is no room for anything but an empty item.
  print_string(*services, "", false);
  expect_cursor(7, 81);
  print_string(*services, "x", false);
  EXPECT_EQ(row(8), "x");

  // An item longer than a line starts at column 1 and wraps.
  locate(*services, 10, 5);
  // 100 characters fit on no line, yet the item still leaves row 10 first, then splits into 80 and
  // 20.
  print_string(*services, std::string(100, 'w'), false);
  EXPECT_EQ(row(10), "");
  EXPECT_EQ(row(11), std::string(80, 'w'));
  EXPECT_EQ(row(12), std::string(20, 'w'));
  // From column 1 it is never moved.
  locate(*services, 14, 1);
  print_string(*services, std::string(85, 'v'), false);
  EXPECT_EQ(row(14), std::string(80, 'v'));
  EXPECT_EQ(row(15), std::string(5, 'v'));
}

TEST_F(Text, LineEndsAndThePendingWrap) {
  locate(*services, 23, 40);
  const std::string text(39, 'm');
  print_string(*services, text, true);
  EXPECT_EQ(row(23), std::string(39, ' ') + text);
  expect_cursor(24, 1);

  // Exactly 80 characters and a line end use one row.
  locate(*services, 2, 1);
  print_string(*services, std::string(80, 'e'), true);
  // The line end uses up the pending wrap. If both took effect, the cursor would be in row 4 and a
  // blank row would follow each full line.
  expect_cursor(3, 1);
  print_string(*services, "next", true);
  EXPECT_EQ(row(3), "next");

  // An empty text with a line end only moves the cursor.
  locate(*services, 3, 3);
  // Column 3 lies inside the word "next", so any blank written by this call would show as a
  // missing letter.
  print_string(*services, "", true);
  EXPECT_EQ(row(3), "next");
  expect_cursor(4, 1);
}

TEST_F(Text, CharactersAreOpaqueCellsInTheTextColour) {
  // Colour 9 is neither the text colour nor the cell background, so every pixel the call touches,
  // or wrongly leaves, can be told apart.
  fill_picture(picture(), 9);
  locate(*services, 2, 3);
  set_text_color(*services, 4);
  put_char(*services, 'A');
  const auto& glyph = services->screen.font.glyphs['A'];
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      // Row 2, column 3 covers x from 8 * 2 = 16 to 23 and y from 16 to 31. The high bit of a
      // glyph row is its leftmost pixel.
      const bool in_cell = x >= 16 && x < 24 && y >= 16 && y < 32;
      std::uint8_t expected = 9;
      if (in_cell) expected = (glyph[y - 16] & (0x80 >> (x - 16))) != 0 ? 4 : 0;
      ASSERT_EQ(pixel_at(picture(), x, y), expected) << x << "," << y;
    }
  }
  expect_cursor(2, 4);

  // Colour 0 leaves a black band the length of the text.
  set_text_color(*services, 0);
  locate(*services, 5, 11);
  print_string(*services, "blank", false);
  // Checked by pixels because the screen reader counts colour 0 as no ink. Five characters from
  // column 11 cover x from 80 to 119.
  for (int y = 64; y < 80; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      ASSERT_EQ(pixel_at(picture(), x, y), x >= 80 && x < 120 ? 0 : 9) << x << "," << y;
    }
  }
}

TEST_F(Text, ALineEndInTheWindowsLastRowScrollsRowsOneTo29Only) {
  number_the_rows();
  draw_line(*services, 0, 450, 639, 479, 2);  // crosses rows 29 and 30
  // Taken before the scroll, since the loops below compare the moved rows with their old contents.
  const auto before = picture().pixels;
  locate(*services, 29, 40);
  const std::uint32_t revision = picture().revision;
  new_line(*services);
  expect_cursor(29, 1);
  EXPECT_GT(picture().revision, revision);
  const auto& after = picture().pixels;
  const std::size_t row = 16 * kPictureWidth;
  // Pixel offsets: one text row is 16 * 640 = 10240 pixels. The first 28 rows take over the row
  // below, row 29 becomes colour 0, and row 30 keeps its part of the line.
  for (std::size_t i = 0; i < 28 * row; ++i) ASSERT_EQ(after[i], before[i + row]) << i;
  for (std::size_t i = 28 * row; i < 29 * row; ++i) ASSERT_EQ(after[i], 0) << i;
  for (std::size_t i = 29 * row; i < 30 * row; ++i) ASSERT_EQ(after[i], before[i]) << i;
  EXPECT_EQ(row_text(*services, 1), "row 2");
  // Row 27 is the last one read as text: row 28 now holds the old row 29, where the drawn line
  // runs through the characters.
  EXPECT_EQ(row_text(*services, 27), "row 28");

  // A line end in row 30 scrolls as if from row 29.
  locate(*services, 30, 5);
  new_line(*services);
  expect_cursor(29, 1);
  EXPECT_EQ(row_text(*services, 1), "row 3");
}

TEST_F(Text, CharactersWrappingAtTheWindowsEndScroll) {
  number_the_rows();
  locate(*services, 29, 75);
  // The letters a to f fill columns 75 to 80. The scroll comes with g, when the pending wrap is
  // carried out, and not with f.
  for (const char c : std::string("abcdefghij")) put_char(*services, static_cast<std::uint8_t>(c));
  expect_cursor(29, 5);
  EXPECT_EQ(row(28), "row 29" + std::string(68, ' ') + "abcdef");
  EXPECT_EQ(row(29), "ghij");
}

TEST_F(Text, ColourAndCursorAcceptOnlyTheirRanges) {
  for (const std::int16_t colour : {0, 15}) {
    set_text_color(*services, colour);
    EXPECT_EQ(services->text.text_color, colour);
  }
  // Row 30 can be addressed although it lies outside the rows that scroll.
  locate(*services, 30, 1);
  expect_cursor(30, 1);
  locate(*services, 29, 80);
  expect_cursor(29, 80);

  // Known valid values, different from the refused ones, so that a refused call which still stored
  // something would be noticed.
  locate(*services, 7, 8);
  set_text_color(*services, 3);
  struct Case {
    std::int16_t row;
    std::int16_t column;
  };
  for (const Case c : std::vector<Case>{{0, 1}, {31, 1}, {1, 0}, {1, 81}, {-1, 1}, {1, -32768}}) {
    SCOPED_TRACE(::testing::Message() << "locate " << c.row << "," << c.column);
    // The same site goes to the call and to the check, which ties the stop to the caller's
    // location.
    const auto site = std::source_location::current();
    expect_stop(5, site, [&] { locate(*services, c.row, c.column, site); });
    expect_cursor(7, 8);
  }
  // 256 matters because its low byte is 0, a valid colour: the range has to be checked before the
  // value is narrowed.
  for (const std::int16_t colour : {16, -1, 256}) {
    SCOPED_TRACE(colour);
    const auto site = std::source_location::current();
    expect_stop(5, site, [&] { set_text_color(*services, colour, site); });
    EXPECT_EQ(services->text.text_color, 3);
  }
}

TEST_F(Text, KeyLabelLineTogglesInRow30AndKeepsTheCursor) {
  set_text_color(*services, 11);
  locate(*services, 12, 80);
  put_char(*services, 'z');  // leaves a pending wrap
  toggle_key_labels(*services);
  std::string labels;
  for (int key = 1; key <= 10; ++key) {
    std::string field = std::to_string(key);
    // Ten fields of eight columns fill the 80 columns exactly, with "10" padded by six blanks
    // instead of seven.
    field.resize(8, ' ');
    labels += field;
  }
  EXPECT_EQ(cells(30, 1, 80), labels);
  for (const auto& [x, y] : lit()) {
    // Row 30 starts at y = 29 * 16 = 464.
    if (y >= 464) {
      ASSERT_EQ(pixel_at(picture(), x, y), 11) << "labels in the text colour";
    }
  }
  expect_cursor(12, 81);
  EXPECT_TRUE(services->text.key_labels_on);

  toggle_key_labels(*services);
  EXPECT_FALSE(services->text.key_labels_on);
  for (int x = 0; x < kPictureWidth; ++x) {
    for (int y = 464; y < 480; ++y) ASSERT_EQ(pixel_at(picture(), x, y), 0);
  }
  // The pending wrap must survive both toggles. A cursor put back to column 80 or to row 13 would
  // misplace the next character.
  expect_cursor(12, 81);
  EXPECT_EQ(row(12), std::string(79, ' ') + "z");
}

TEST_F(Text, TeletypeOutputMovesLikeATerminal) {
  locate(*services, 3, 10);
  // The letters a and b go to columns 10 and 11, the carriage return leads c to column 1, and the
  // line feed moves down without changing the column, so d lands in column 2.
  for (const char c : std::string("ab\rc\nd"))
    teletype_char(*services, static_cast<std::uint8_t>(c));
  EXPECT_EQ(row(3), "c" + std::string(8, ' ') + "ab");
  EXPECT_EQ(row(4), " d");
  expect_cursor(4, 3);

  number_the_rows();
  locate(*services, 29, 4);
  teletype_char(*services, '\n');
  // The scroll keeps column 4, whereas new_line goes back to column 1.
  expect_cursor(29, 4);
  EXPECT_EQ(row(1), "row 2");
}

TEST_F(Text, AnErrorMessageAppearsOnTheGraphicsScreenBelowTheText) {
  // Standard output is the console here: the stop writes through the screen.
  platform.text_to_screen = true;
  services = graphics_services(platform);
  print_string(*services, "Title", true);
  const auto site = std::source_location::current();
  // Row 0 is out of range, so locate stops with error 5 and the message takes the path under test.
  EXPECT_TRUE(run([&] { locate(*services, 0, 0, site); }).ended);
  EXPECT_EQ(row(1), "Title");
  // The message starts with a line end of its own. With the cursor already at the start of row 2,
  // that leaves this row blank.
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(row(3), error_line(5, location_of(services->stop, site)));
  EXPECT_EQ(platform.stdout_text, "");
}

}  // namespace
}  // namespace quombel::testing
