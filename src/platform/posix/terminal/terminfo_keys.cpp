/*
 * Looks up the terminal's description in terminfo and turns its key strings into the table that
 * match_map consults before the general xterm and vt decoding. The lookups read the current
 * terminal that setupterm installs, so they must come after it and before del_curterm. What the
 * description lacks stays at the TerminalKeyMap defaults.
 */
#include "platform/posix/terminal/terminfo_keys.h"

#include "platform/keys/pc_keys.h"

// Last: term.h defines a great many short macro names.
#include <curses.h>
#include <term.h>

namespace quombel {

namespace {

struct Capability {
  const char* name;
  KeyPress press;
};

}  // namespace

TerminalKeyMap terminfo_key_map(int fd) {
  TerminalKeyMap map;
  int status = 0;
  // With a status pointer given, setupterm returns an error for an unknown terminal instead of
  // printing a message and exiting. The map then goes back with no sequences and backspace 127,
  // and the arrows still work through control_sequence_key.
  if (setupterm(nullptr, fd, &status) != OK) return map;
  const PcModifiers none{};
  const PcModifiers shift{true, false, false};
  // Order matters where two capabilities share one string: match_map returns the first equal
  // entry, so the earlier row wins.
  const Capability capabilities[] = {
      {"kcuu1", cursor_key_press(CursorKey::up, none)},
      {"kcud1", cursor_key_press(CursorKey::down, none)},
      {"kcub1", cursor_key_press(CursorKey::left, none)},
      {"kcuf1", cursor_key_press(CursorKey::right, none)},
      {"khome", cursor_key_press(CursorKey::home, none)},
      {"kend", cursor_key_press(CursorKey::end, none)},
      {"kpp", cursor_key_press(CursorKey::page_up, none)},
      {"knp", cursor_key_press(CursorKey::page_down, none)},
      {"kich1", cursor_key_press(CursorKey::insert, none)},
      {"kdch1", cursor_key_press(CursorKey::del, none)},
      {"kcbt", kShiftTabPress},
      {"kf1", *function_key_press(1, none)},
      {"kf2", *function_key_press(2, none)},
      {"kf3", *function_key_press(3, none)},
      {"kf4", *function_key_press(4, none)},
      {"kf5", *function_key_press(5, none)},
      {"kf6", *function_key_press(6, none)},
      {"kf7", *function_key_press(7, none)},
      {"kf8", *function_key_press(8, none)},
      {"kf9", *function_key_press(9, none)},
      {"kf10", *function_key_press(10, none)},
      {"kf11", *function_key_press(11, none)},
      {"kf12", *function_key_press(12, none)},
      // F13 to F24 are what terminals send for Shift+F1 to Shift+F12.
      {"kf13", *function_key_press(1, shift)},
      {"kf14", *function_key_press(2, shift)},
      {"kf15", *function_key_press(3, shift)},
      {"kf16", *function_key_press(4, shift)},
      {"kf17", *function_key_press(5, shift)},
      {"kf18", *function_key_press(6, shift)},
      {"kf19", *function_key_press(7, shift)},
      {"kf20", *function_key_press(8, shift)},
      {"kf21", *function_key_press(9, shift)},
      {"kf22", *function_key_press(10, shift)},
      {"kf23", *function_key_press(11, shift)},
      {"kf24", *function_key_press(12, shift)},
  };
  for (const Capability& capability : capabilities) {
    const char* value = tigetstr(capability.name);
    // Absent is null and "not a string capability" is (char*)-1.
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) continue;
    // Only escape sequences: a key that sends a plain byte keeps that byte's meaning.
    if (value[0] != '\x1b' || value[1] == '\0') continue;
    // The bytes are copied into a std::string, so the entry outlives the terminal data freed
    // below.
    map.sequences.push_back({value, capability.press});
  }
  // Only a one-byte string is taken, as is_backspace compares single bytes; a longer one leaves
  // 127 in place.
  const char* backspace = tigetstr("kbs");
  if (backspace != nullptr && backspace != reinterpret_cast<char*>(-1) && backspace[0] != '\0' &&
      backspace[1] == '\0') {
    map.backspace = static_cast<std::uint8_t>(backspace[0]);
  }
  // Frees what tigetstr's pointers refer to, so no value may be read after this.
  del_curterm(cur_term);
  return map;
}

}  // namespace quombel
