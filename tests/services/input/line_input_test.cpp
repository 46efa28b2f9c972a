/*
 * Drives the line editor and the numeric prompt with scripted keys, and compares the text or value
 * they return with the screen cells, the cursor, the bell count and the keys left over. Presses in
 * platform.keys are there from the start, while each batch in platform.arrivals comes in at a
 * wait, so a test chooses which keys arrive together. Loops that reuse the fixture's services
 * clear the keys and the screen before each case, and the bells where they are counted. The final
 * tests end the program with a break key or feed the editor from standard input.
 */
#include "services/input/line_input.h"

#include <gtest/gtest.h>

#include <source_location>
#include <string>
#include <vector>

#include "input_rig.h"
#include "services/input/keyboard.h"
#include "services/screen/screen_mode.h"
#include "services/screen/text.h"

namespace quombel::testing {
namespace {

using LineInputTest = InputTest;

TEST_F(LineInputTest, AcceptedEntryLeavesTheCursorOnTheNextRow) {
  press("5");
  press(kEnter);
  EXPECT_EQ(input_number(*services, "Drug-->"), 5.0f);
  EXPECT_EQ(row(1), "Drug-->5");
  EXPECT_EQ(services->text.row, 2);
  EXPECT_EQ(services->text.column, 1);
  EXPECT_EQ(platform.bells, 0);
}

TEST_F(LineInputTest, EmptyEntryIsZero) {
  press(kEnter);
  EXPECT_EQ(input_number(*services, "?"), 0.0f);
  EXPECT_EQ(services->text.row, 2);
}

// Eight presses are queued, and the first entry takes "5" and Enter, leaving six. The second call
// adds to the typed list without clearing it, so both entries are in it afterwards.
TEST_F(LineInputTest, KeysTypedAfterEnterStayForTheNextReader) {
  press("5\r&H1F\rx");
  std::vector<std::string> typed;
  EXPECT_EQ(input_number(*services, "a", &typed), 5.0f);
  EXPECT_EQ(typed, std::vector<std::string>{"5"});
  EXPECT_EQ(platform.keys.size(), 6u);
  // The entry comes back as it was typed, not as its value.
  EXPECT_EQ(input_number(*services, "b", &typed), 31.0f);
  EXPECT_EQ(typed, (std::vector<std::string>{"5", "&H1F"}));
  EXPECT_EQ(inkey(*services), "x");
  EXPECT_EQ(row(1), "a5");
  EXPECT_EQ(row(2), "b&H1F");
}

TEST_F(LineInputTest, RejectedEntriesAreAskedAgainWithTheirReason) {
  struct Case {
    std::string entry;
    std::string reason;  // empty: "Redo from start" alone
  };
  // An entry that reads as a number but does not fit gets a reason line first. A wrong count of
  // values or plain text gets only the request to start again.
  const std::vector<Case> cases = {
      {"1.5%", "Type mismatch"},    {"1E39", "Overflow"}, {"5,6", ""}, {"12abc", ""},
      {std::string(1, '\x01'), ""},  // Ctrl+A is a character, shown as its glyph
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    platform.keys.clear();
    clear_screen(*services);
    // Text on the row below the entry shows that a refusal does not write there: the messages
    // start on row 7.
    locate(*services, 6, 1);
    print_string(*services, "kept", false);
    locate(*services, 5, 1);
    press(c.entry);
    press("\r7\r");
    std::vector<std::string> typed;
    EXPECT_EQ(input_number(*services, "N-->", &typed), 7.0f);
    EXPECT_EQ(typed, (std::vector<std::string>{c.entry, "7"}));  // the refused one too
    EXPECT_EQ(row(5), "N-->" + c.entry);
    EXPECT_EQ(row(6), "kept");
    // With a reason the rows are 7 for the reason, 8 for the request and 9 for the new prompt,
    // leaving the cursor on row 10. Without one everything is a row higher.
    int next = 7;
    if (!c.reason.empty()) {
      EXPECT_EQ(row(next++), c.reason);
    }
    EXPECT_EQ(row(next++), "Redo from start");
    EXPECT_EQ(row(next++), "N-->7");
    EXPECT_EQ(services->text.row, next);
    EXPECT_EQ(services->text.column, 1);
  }
}

struct EditCase {
  const char* name;
  std::vector<KeyPress> presses;  // Enter follows
  std::string text;
  int bells = 0;
};

// Lets a case join typed text and named keys. The left list is taken by value, so it can be
// extended and returned without changing the caller's.
std::vector<KeyPress> operator+(std::vector<KeyPress> a, const std::vector<KeyPress>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const KeyPress kHome = extended(kScanHome);
const KeyPress kLeft = extended(kScanLeft);
const KeyPress kRight = extended(kScanRight);
const KeyPress kIns = extended(kScanIns);
const KeyPress kDel = extended(kScanDel);
const KeyPress kBackspace = key('\b');

// Typing overwrites unless insert mode is on, and a cursor move switches that mode off, as in
// "moving ends insert", where X replaces the 1. Tab fills with blanks to the next multiple of 8
// counted from the entry's start: 3 characters gain 5 blanks, and 8 characters gain 8. Backspace
// at the start deletes the character under the cursor, as Del does.
TEST_F(LineInputTest, EditingCommandsChangeTextAndScreenAlike) {
  const std::vector<EditCase> cases = {
      {"overwrite", keys_of("123") + std::vector{kHome, key('X')}, "X23"},
      {"insert", keys_of("123") + std::vector{kHome, kIns, key('X')}, "X123"},
      {"Ctrl+R inserts", keys_of("123") + std::vector{kHome, key(18), key('X')}, "X123"},
      {"insert twice", keys_of("123") + std::vector{kHome, kIns, key('X'), key('Y')}, "XY123"},
      {"moving ends insert", keys_of("123") + std::vector{kIns, kHome, key('X')}, "X23"},
      {"Left ends insert", keys_of("123") + std::vector{kIns, kLeft, key('X')}, "12X"},
      {"Ins back off", keys_of("123") + std::vector{kHome, kIns, kIns, key('X')}, "X23"},
      {"Left at start, no bell", std::vector{key('a'), kHome, kLeft, kLeft, key('b')}, "b"},
      {"Ctrl+] and Ctrl+\\", keys_of("abc\x1d\x1d\x1cX"), "abX"},
      {"Right rewrites", keys_of("abc") + std::vector{kHome, kRight, key('X')}, "aXc"},
      {"Right at end adds a blank", keys_of("ab") + std::vector{kRight, kRight, key('c')}, "ab  c"},
      {"Right at end, then Enter", keys_of("ab") + std::vector{kRight}, "ab "},
      {"Backspace", keys_of("abc") + std::vector{kBackspace}, "ab"},
      {"Backspace in the middle", keys_of("abc") + std::vector{kLeft, kBackspace}, "ac"},
      {"Backspace at start", keys_of("abc") + std::vector{kHome, kBackspace}, "bc"},
      {"Backspace on empty", std::vector{kBackspace, kBackspace}, ""},
      {"Del", keys_of("abc") + std::vector{kHome, kDel}, "bc"},
      {"Del at end", keys_of("abc") + std::vector{kDel}, "abc"},
      {"Ctrl+Backspace is a character", keys_of("a\x7f"), "a\x7f"},
      {"Ctrl+Z is a character", keys_of("a\x1a"), "a\x1a"},
      {"other control characters", keys_of("\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19"),
       "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19"},
      {"Esc",
       keys_of("abcdef\x1b"
               "d"),
       "d"},
      {"Ctrl+U", keys_of("abcdef\x15"), ""},
      {"Ctrl+End", keys_of("abcdef") + std::vector{kHome, kRight, kRight, extended(kScanCtrlEnd)},
       "ab"},
      {"Ctrl+E", keys_of("abcdef") + std::vector{kHome, kRight, key(5)}, "a"},
      {"Home then End", keys_of("abc") + std::vector{kHome, extended(kScanEnd), key('d')}, "abcd"},
      {"Ctrl+K and Ctrl+N", keys_of("abc\x0bX\x0eY"), "XbcY"},
      {"Tab at 3", keys_of("abc\t"), "abc     "},
      {"Tab at 8", keys_of("abcdefgh\t"), "abcdefgh        "},
      {"Tab counts from the entry start", keys_of("a\tb"), "a       b"},
      {"word left", keys_of("ab  cd") + std::vector{extended(kScanCtrlLeft), key('X')}, "ab  Xd"},
      {"word left twice", keys_of("ab  cd.") + std::vector{key(2), key(2), key('X')}, "Xb  cd."},
      {"word right", keys_of("ab, cd") + std::vector{kHome, extended(kScanCtrlRight), key('X')},
       "ab, Xd"},
      {"word right at end", keys_of("ab ") + std::vector{key(6), key(6), key('X')}, "ab X"},
      {"word right from a gap", keys_of("a  b") + std::vector{kHome, kRight, key(6), key('X')},
       "a  X"},
      {"F1 and F12 do nothing", keys_of("a") + std::vector{extended(kScanF1), extended(kScanF12)},
       "a"},
      {"Ctrl+J does nothing", keys_of("a\nb"), "ab"},
      {"bell keys",
       keys_of("a") + std::vector{extended(kScanUp), extended(kScanPgUp), extended(kScanAltA),
                                  key(7), key(12), key(30), key(31), extended(kScanCtrlPgDn),
                                  extended(kScanCtrlHome), extended(kScanDown)},
       "a", 10},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform.bells = 0;
    platform.keys.clear();
    clear_screen(*services);
    press(c.presses);
    press(kEnter);
    EXPECT_EQ(edit_line(*services), c.text);
    std::string shown = c.text;
    // The row text comes without its trailing blanks, so they are cut from the expected text as
    // well. For an empty or all-blank entry find_last_not_of gives npos, and npos + 1 wraps to 0,
    // which erases everything.
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(row(1), shown);
    // Nothing may spill onto the next row, not even after edits that shorten the text.
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(platform.bells, c.bells);
    EXPECT_TRUE(platform.keys.empty());
  }
}

// edit_line itself does not move to a new row, unlike input_number. After "abc" the cursor is in
// column 4, and two steps left put it in column 2.
TEST_F(LineInputTest, EnterLeavesTheCursorWhereItStood) {
  press("abc");
  press({kLeft, kLeft, kEnter});
  EXPECT_EQ(edit_line(*services), "abc");
  EXPECT_EQ(services->text.row, 1);
  EXPECT_EQ(services->text.column, 2);
}

class LongEntryTest : public InputTest {
 protected:
  // A prompt that leaves two columns on its row.
  void write_prompt() {
    for (const char c : prompt) put_char(*services, static_cast<std::uint8_t>(c));
  }
  std::string prompt = std::string(78, '.');
};

// The entry starts in column 79, so "ab" ends row 1 and "cd" begins row 2. Deleting the 'a' has to
// pull 'c' back up across the row end, leaving only 'd' below.
TEST_F(LongEntryTest, EditsReachBackAcrossTheRowEnd) {
  write_prompt();
  press("abcd");
  press({kHome, kDel, kEnter});
  EXPECT_EQ(edit_line(*services), "bcd");
  EXPECT_EQ(row(1), prompt + "bc");
  EXPECT_EQ(row(2), "d");
  // Enter was pressed on the first character.
  EXPECT_EQ(services->text.row, 1);
  EXPECT_EQ(services->text.column, 79);
}

// The entry starts on row 29 and its third character needs another row, so the window scrolls up
// by one and row 30 stays blank. The remembered start must move up with the text: Home then lands
// on row 28, column 79, and X replaces the 'a' there.
TEST_F(LongEntryTest, EntryMovesUpWithTheScrolledWindow) {
  locate(*services, 29, 1);
  write_prompt();
  press("abc");
  press({kHome, key('X'), kEnter});
  EXPECT_EQ(edit_line(*services), "Xbc");
  EXPECT_EQ(row(28), prompt + "Xb");
  EXPECT_EQ(row(29), "c");
  EXPECT_EQ(row(30), "");
  EXPECT_EQ(services->text.row, 28);
  EXPECT_EQ(services->text.column, 80);
}

TEST_F(LineInputTest, ColumnEightyOpensTheNextRow) {
  struct Case {
    std::string prompt;
    std::string entry;
    int entry_row;  // where the entry starts
    int next_row;   // where the text after the entry starts
  };
  // Filling column 80 already moves the cursor to the next row, and Enter then moves it once more.
  // In the second case 2 + 1 + 77 = 80 characters end on row 3, and in the third 79 characters end
  // on row 2.
  const std::vector<Case> cases = {
      {std::string(80, '>'), "5", 2, 3},
      {"ab", "5" + std::string(77, ' '), 1, 3},  // last character in column 80
      {"ab", "5" + std::string(76, ' '), 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt.size() + c.entry.size());
    platform.keys.clear();
    clear_screen(*services);
    press(c.entry);
    press(kEnter);
    // The blanks after the 5 are part of the entry but do not change its value.
    EXPECT_EQ(input_number(*services, c.prompt), 5.0f);
    EXPECT_EQ(row(c.entry_row), c.entry_row == 1 ? c.prompt + "5" : "5");
    EXPECT_EQ(services->text.row, c.next_row);
    EXPECT_EQ(services->text.column, 1);
  }
}

TEST_F(LineInputTest, EntryHoldsAtMost255Characters) {
  struct Case {
    const char* name;
    std::vector<KeyPress> typed;  // queued at the start
    std::vector<KeyPress> later;  // one batch, after a wait
    std::string text;
    int bells;
  };
  const std::string full(255, 'a');
  // The limit is tested on a whole run of waiting characters, not on each one: 252 + 5 passes 255
  // and nothing of the run is kept, while 252 + 3 fits exactly. Overwriting does not lengthen the
  // text, so it works in a full entry without a bell.
  const std::vector<Case> cases = {
      {"256th character", keys_of(full), {key('b')}, full, 1},
      {"insert into a full entry", keys_of(full) + std::vector{kHome, kIns}, {key('b')}, full, 1},
      {"overwrite inside a full entry",
       keys_of(full) + std::vector{kLeft},
       {key('b')},
       full.substr(0, 254) + "b",
       0},
      {"run of 5 into 252 is dropped whole", keys_of(full.substr(0, 252)), keys_of("12345"),
       full.substr(0, 252), 1},
      {"run of 3 into 252 fits", keys_of(full.substr(0, 252)), keys_of("123"),
       full.substr(0, 252) + "123", 0},
      // 17 typed ahead: the first 16 form one run, which is too long; the last fits.
      {"runs of 16", keys_of(full.substr(0, 240)), keys_of(std::string(16, 'b') + "c"),
       full.substr(0, 240) + "c", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.bells = 0;
    platform.keys.clear();
    clear_screen(*services);
    press(c.typed);
    // The first wait brings the later keys all at once, so that they can form a run, and the
    // second wait brings Enter.
    platform.arrivals = {c.later, {kEnter}};
    EXPECT_EQ(edit_line(*services), c.text);
    EXPECT_EQ(platform.bells, c.bells);
  }
}

// The mark is drawn over the cell by exclusive or, so the character under it stays readable: with
// colour 12 a lit pixel under the block becomes 12 ^ 12 = 0 and a dark one 0 ^ 12 = 12.
TEST_F(LineInputTest, CursorMarkIsTheBlockGlyphExclusiveOrTheTextColour) {
  set_text_color(*services, 12);
  const Font& font = services->screen.font;
  struct Case {
    std::vector<KeyPress> presses;
    std::uint8_t under;  // the character under the mark
    std::uint8_t mark;   // 219 full block, 220 lower half in insert mode
    int column;
  };
  const std::vector<Case> cases = {
      {{}, ' ', 219, 1},
      {keys_of("ab"), ' ', 219, 3},  // a lone run is placed before the wait
      {keys_of("ab") + std::vector{kHome}, 'a', 219, 1},
      {keys_of("ab") + std::vector{kLeft, kIns}, 'b', 220, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    platform.keys.clear();
    clear_screen(*services);
    press(c.presses);
    const std::uint32_t revision = services->screen.picture.revision;
    // No Enter is queued and nothing arrives, so the script runs out at the editor's wait. The
    // exception leaves the picture as it was then, with the mark still on it.
    EXPECT_THROW(edit_line(*services), ScriptExhausted);  // waiting, mark shown
    EXPECT_GT(services->screen.picture.revision, revision);
    for (int line = 0; line < 16; ++line) {
      for (int bit = 0; bit < 8; ++bit) {
        const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> bit);
        const int glyph = (font.glyphs[c.under][line] & mask) ? 12 : 0;
        const int mark = (font.glyphs[c.mark][line] & mask) ? 12 : 0;
        ASSERT_EQ(pixel_at(services->screen.picture, 8 * (c.column - 1) + bit, line), glyph ^ mark)
            << "line " << line << " bit " << bit;
      }
    }
    // The cells beside the mark must still read as their own characters. The marked cell is left
    // out, because its pixels no longer match its glyph.
    if (c.presses.empty()) continue;
    for (int column = 1; column <= 2; ++column) {
      if (column != c.column) {
        EXPECT_EQ(cell_code(*services, 1, column), "ab"[column - 1]);
      }
    }
  }
}

TEST_F(LineInputTest, CtrlTSwitchesTheKeyLabelsAndLeavesTheEntry) {
  // The literal is split because a hex escape takes every hex digit that follows, so "\x141" would
  // be a single escape.
  press(
      "\x14"
      "1\r");
  EXPECT_EQ(input_number(*services, "?"), 1.0f);
  EXPECT_EQ(row(30), "1       2       3       4       5       6       7       8       9       10");
  EXPECT_EQ(row(1), "?1");
  // The second Ctrl+T comes in the middle of an entry and switches the labels off again, while the
  // 2 typed before it stays.
  press("2\x14\r");
  EXPECT_EQ(input_number(*services, "?"), 2.0f);
  EXPECT_EQ(row(30), "");
  EXPECT_EQ(row(2), "?2");
  EXPECT_EQ(services->text.row, 3);
}

TEST_F(LineInputTest, BreakKeysEndTheProgramAfterTheTypedCharacters) {
  for (const KeyPress stop : {key('\x03'), kCtrlBreak}) {
    SCOPED_TRACE(int(stop.character));
    MemoryPlatform fresh;
    Services s(fresh);
    start_stop_service(s);
    enter_graphics_mode(s);
    for (const KeyPress p : keys_of("1234")) fresh.keys.push_back(p);
    // Home puts the cursor back on the 1, yet the break text must follow the 4: the stop writes
    // after the end of the entry, not at the cursor.
    fresh.keys.push_back(kHome);
    fresh.keys.push_back(stop);
    fresh.keys.push_back(key('9'));        // discarded by the stop
    fresh.arrivals.push_back({key(' ')});  // answers "Hit any key"
    EXPECT_EQ(exit_status_of([&] { input_number(s, "?"); }), kBreakStatus);
    EXPECT_EQ(row_text(s, 1), "?1234*Break*");
    // An empty queue shows that the 9 typed after the break key was thrown away and did not answer
    // the "Hit any key" wait.
    EXPECT_TRUE(fresh.keys.empty());
  }
}

class NonConsoleInputTest : public InputTest {
 protected:
  void SetUp() override {
    platform.answers_as_keys = false;
    start();
  }
};

TEST_F(NonConsoleInputTest, BytesAreTypedCharacters) {
  press(key('k'));  // the keyboard is not looked at
  // The line feed between 4 and 2 is ignored, so the second entry is 42. In the third, Esc wipes
  // the 1 and leaves 7.
  platform.stdin_bytes =
      "12\r4\n2\r1\x1b"
      "7\r";
  EXPECT_EQ(input_number(*services, "?"), 12.0f);
  EXPECT_EQ(input_number(*services, "?"), 42.0f);
  EXPECT_EQ(input_number(*services, "?"), 7.0f);
  EXPECT_EQ(row(3), "?7");
  EXPECT_EQ(platform.keys.size(), 1u);
}

TEST_F(NonConsoleInputTest, EndOfInputIsError62AtTheEntryEnd) {
  const std::string prompt(78, '.');
  // The entry covers the last two columns of row 1 and the first two of row 2. The error line must
  // go to row 3, below the whole entry, although the cursor stands on row 1.
  platform.stdin_bytes = "abcd\x0b";  // ends with the cursor on the first character
  // The call site is passed in explicitly, so that the expected error line can be built from the
  // same location as the one the program prints.
  const std::source_location site = std::source_location::current();
  EXPECT_EQ(exit_status_of([&] { input_number(*services, prompt, nullptr, site); }), 62);
  EXPECT_EQ(row(1), prompt + "ab");
  EXPECT_EQ(row(2), "cd");
  EXPECT_EQ(row(3), error_line(62, location_of(services->stop, site)));
  EXPECT_EQ(platform.key_waits, 0);
}

}  // namespace
}  // namespace quombel::testing
