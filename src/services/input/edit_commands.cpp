/*
 * Acts on the keys of a line being typed. act_on_key gathers plain characters in entry.run and
 * sends commands to carry_out_command, which first places the run in entry.text and then calls the
 * action found in kCommands. Actions change the text or the cursor, a position from 0 to the
 * text's length, and bring the screen into line through redraw or single steps. Characters still
 * in the run are not part of the text until place_run is called.
 */
#include "services/input/edit_commands.h"

#include <algorithm>
#include <array>

#include "services/input/edit_codes.h"
#include "services/input/edit_screen.h"
#include "services/screen/key_labels.h"
#include "services/screen/text.h"
#include "services/stop/stop.h"

namespace quombel {

namespace {

// ASCII letters and digits only, whatever the locale: an underscore or an accented letter
// separates words.
bool is_word_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::size_t length_of(const EditSession& session) {
  return session.entry.text.size();
}

// Rewrites the character under the cursor, which moves the text cursor on.
void step_right(EditSession& session) {
  // Needs a character under the cursor; word_right and cursor_right check this first.
  LineEntry& entry = session.entry;
  put_char(session.services, static_cast<std::uint8_t>(entry.text[entry.cursor]));
  ++session.shown;
  ++entry.cursor;
  settle_pending_wrap(session);
}

// Needs a cursor above 0, which the callers check, as the unsigned position would wrap round.
void step_left(EditSession& session) {
  --session.entry.cursor;
  move_back_to(session, session.entry.cursor);
}

// Passes the separators on the left, then the word before them, and stops on its first character:
// in "ab, cd" the cursor goes from 6 to 4, then to 0.
void word_left(EditSession& session) {
  const std::string& text = session.entry.text;
  while (session.entry.cursor > 0 && !is_word_char(text[session.entry.cursor - 1])) {
    step_left(session);
  }
  while (session.entry.cursor > 0 && is_word_char(text[session.entry.cursor - 1])) {
    step_left(session);
  }
}

// Passes the rest of the word, then the separators after it: in "ab, cd" the cursor goes from 0 to
// 4, then to the end at 6.
void word_right(EditSession& session) {
  const std::string& text = session.entry.text;
  while (session.entry.cursor < text.size() && is_word_char(text[session.entry.cursor])) {
    step_right(session);
  }
  while (session.entry.cursor < text.size() && !is_word_char(text[session.entry.cursor])) {
    step_right(session);
  }
}

void break_entry(EditSession& session) {
  // Writes out the rest of the entry first, so that it stands whole on the screen when the stop
  // comes.
  cursor_end(session);
  break_stop(session.services);
}

void delete_to_end(EditSession& session) {
  // Taken before the text shrinks, so that redraw knows how far the old text reached; the other
  // deletions do the same.
  const std::size_t old_length = length_of(session);
  session.entry.text.resize(session.entry.cursor);
  redraw(session, session.entry.cursor, old_length);
}

// The key still has an effect: carry_out_command has placed the run and ended insert mode.
void no_action(EditSession&) {}

void cursor_home(EditSession& session) {
  const std::size_t from = session.entry.cursor;
  session.entry.cursor = 0;
  redraw(session, from, length_of(session));
}

// Enter: the rest of the entry is written out, but the next text starts from
// where the text cursor stood when Enter was pressed.
void finish_entry(EditSession& session) {
  TextState& text = session.services.text;
  const std::uint8_t row = text.row;
  const std::uint8_t column = text.column;
  cursor_end(session);
  session.entry.done = true;
  text.row = row;
  text.column = column;
}

void erase_entry(EditSession& session) {
  const std::size_t old_length = length_of(session);
  session.entry.text.clear();
  session.entry.cursor = 0;
  redraw(session, 0, old_length);
}

void cursor_right(EditSession& session) {
  if (session.entry.cursor < length_of(session)) {
    step_right(session);
  } else {
    // Past the last character, Right types a space. It joins the run, so it is placed with what is
    // typed next and meets the length limit in place_run.
    session.entry.run.push_back(' ');
  }
}

void cursor_left(EditSession& session) {
  if (session.entry.cursor > 0) step_left(session);
}

// With the cursor at 0 there is nothing before it, so the first character goes instead: "abc"
// becomes "bc".
void backspace(EditSession& session) {
  LineEntry& entry = session.entry;
  const std::size_t old_length = entry.text.size();
  if (entry.cursor > 0) {
    --entry.cursor;
    entry.text.erase(entry.cursor, 1);
    redraw(session, entry.cursor, old_length);
  } else if (old_length > 0) {
    entry.text.erase(0, 1);
    redraw(session, 0, old_length);
  }
}

// Tab stops count from the entry start, not from the screen column.
void tab_spaces(EditSession& session) {
  // From cursor 3 this gives 5 spaces, from 8 a full 8. The run can be overwritten because
  // carry_out_command has just emptied it. Outside insert mode the spaces replace the characters
  // they cover.
  session.entry.run.assign(8 - session.entry.cursor % 8, ' ');
  place_run(session);
}

void toggle_insert(EditSession& session) {
  session.entry.insert_mode = !session.entry.insert_mode;
}

void toggle_labels(EditSession& session) {
  toggle_key_labels(session.services);
}

void delete_char(EditSession& session) {
  LineEntry& entry = session.entry;
  // At the end of the text Del does nothing, without a bell.
  if (entry.cursor >= entry.text.size()) return;
  const std::size_t old_length = entry.text.size();
  entry.text.erase(entry.cursor, 1);
  redraw(session, entry.cursor, old_length);
}

void bell(EditSession& session) {
  ring_bell(session.services);
}

struct CommandRow {
  std::uint8_t code = 0;
  bool ends_insert = false;  // moving about ends insert mode
  void (*action)(EditSession&) = nullptr;
};

using namespace edit_code;
// Serves both lookups: a new row also makes its typed code a command, unless command_of_character
// excludes it. The size must match the rows, as a spare one would have code 0 and a null action,
// and a character of code 0 would call it.
constexpr std::array<CommandRow, 21> kCommands{{
    {kWordLeft, true, word_left},
    {kBreakEntry, true, break_entry},
    {kDeleteToEnd, true, delete_to_end},
    {kWordRight, true, word_right},
    {kNoAction, true, no_action},
    {kCursorHome, true, cursor_home},
    {kFinishEntry, true, finish_entry},
    {kCursorEnd, true, cursor_end},
    {kEraseEntry, true, erase_entry},
    {kCursorRight, true, cursor_right},
    {kCursorLeft, true, cursor_left},
    {kBackspace, false, backspace},
    {kTab, false, tab_spaces},
    {kToggleInsert, false, toggle_insert},
    {kToggleKeyLabels, false, toggle_labels},
    {kDeleteChar, false, delete_char},
    {kBell, false, bell},
    {kCtrlHome, false, bell},
    {kCtrlPgDn, false, bell},
    {kCursorUp, false, bell},
    {kCursorDown, false, bell},
}};

}  // namespace

// An empty answer means that the code is a character for the text.
std::optional<std::uint8_t> command_of_character(std::uint8_t code) {
  if (code == edit_code::kEscape) return edit_code::kEraseEntry;
  // Del and Ctrl+PgDn only: typed, these codes are characters.
  if (code == edit_code::kDeleteChar || code == edit_code::kCtrlPgDn) return std::nullopt;
  for (const CommandRow& row : kCommands) {
    if (row.code == code) return code;
  }
  return std::nullopt;
}

void place_run(EditSession& session) {
  LineEntry& entry = session.entry;
  if (entry.run.empty()) return;
  // Emptied before the limit is tested, so a run that does not fit is dropped whole and not tried
  // again at the next key.
  const std::string run = std::move(entry.run);
  entry.run.clear();
  const std::size_t old_length = entry.text.size();
  const std::size_t from = entry.cursor;
  // Insert mode lengthens the text by the run; otherwise only the run's end, counted from the
  // cursor, can pass the limit.
  const std::size_t reach = entry.insert_mode ? old_length + run.size() : from + run.size();
  if (reach > kEntryLimit) {
    ring_bell(session.services);
    return;
  }
  if (entry.insert_mode) {
    entry.text.insert(from, run);
  } else {
    // Replaces what the run covers and appends the rest: "xy" at cursor 3 of "abcd" gives "abcxy".
    entry.text.replace(from, std::min(run.size(), old_length - from), run);
  }
  // The cast holds only while kEntryLimit is at most 255.
  entry.cursor = static_cast<std::uint8_t>(from + run.size());
  redraw(session, from, old_length);
}

void carry_out_command(EditSession& session, std::uint8_t code) {
  // Comes first, so that the command acts on all that was typed before it, and the run is placed
  // in the mode in force before insert mode may end.
  place_run(session);
  const auto row = std::find_if(kCommands.begin(), kCommands.end(),
                                [code](const CommandRow& r) { return r.code == code; });
  // Only an edit_command event can bring an unlisted code here; typed ones have been looked up
  // already.
  if (row == kCommands.end()) {
    ring_bell(session.services);
    return;
  }
  if (row->ends_insert) session.entry.insert_mode = false;
  row->action(session);
}

void act_on_key(EditSession& session, const KeyEvent& event) {
  switch (event.kind) {
    case KeyKind::character:
      if (const std::optional<std::uint8_t> code = command_of_character(event.code)) {
        carry_out_command(session, *code);
      } else {
        // A full run is placed to make room, so typing alone never takes it past kRunLimit.
        if (session.entry.run.size() >= kRunLimit) place_run(session);
        session.entry.run.push_back(static_cast<char>(event.code));
      }
      return;
    case KeyKind::edit_command:
      carry_out_command(session, event.code);
      return;
    // Only the run is placed here; the key itself changes nothing in the entry.
    case KeyKind::function_key:
      place_run(session);
      return;
    case KeyKind::other_extended:
      place_run(session);
      ring_bell(session.services);
      return;
  }
}

// The text does not change, so its present length also serves as the old one. break_entry and
// finish_entry use this to write out the rest of the entry.
void cursor_end(EditSession& session) {
  const std::size_t from = session.entry.cursor;
  session.entry.cursor = static_cast<std::uint8_t>(length_of(session));
  redraw(session, from, length_of(session));
}

}  // namespace quombel
