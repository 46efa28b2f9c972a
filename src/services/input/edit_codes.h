#pragma once
// The command codes of the line editor. The keyboard reader gives them for
// extended keys and Ctrl+Break; a typed character whose code is one of them
// is taken as that command (see command_of_character), except 127.

#include <cstdint>

namespace quombel::edit_code {

// Moving about: each of these ends insert mode before it acts.
inline constexpr std::uint8_t kWordLeft = 2;      // Ctrl+B, Ctrl+Left
inline constexpr std::uint8_t kBreakEntry = 3;    // Ctrl+C, Ctrl+Break
inline constexpr std::uint8_t kDeleteToEnd = 5;   // Ctrl+E, Ctrl+End
inline constexpr std::uint8_t kWordRight = 6;     // Ctrl+F, Ctrl+Right
inline constexpr std::uint8_t kNoAction = 10;     // Ctrl+J, Ctrl+Enter
inline constexpr std::uint8_t kCursorHome = 11;   // Ctrl+K, Home
inline constexpr std::uint8_t kFinishEntry = 13;  // Enter
inline constexpr std::uint8_t kCursorEnd = 14;    // Ctrl+N, End
inline constexpr std::uint8_t kEraseEntry = 21;   // Ctrl+U, and Esc
inline constexpr std::uint8_t kCursorRight = 28;  // Ctrl+\, Right
inline constexpr std::uint8_t kCursorLeft = 29;   // Ctrl+], Left

// Editing in place: insert mode stays as it is.
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kToggleInsert = 18;     // Ctrl+R, Ins
inline constexpr std::uint8_t kToggleKeyLabels = 20;  // Ctrl+T
inline constexpr std::uint8_t kDeleteChar = 127;      // Del only: typed 127 is a character

// Commands that only sound the bell.
inline constexpr std::uint8_t kBell = 7;         // Ctrl+G
inline constexpr std::uint8_t kCtrlHome = 12;    // Ctrl+L, Ctrl+Home
inline constexpr std::uint8_t kCtrlPgDn = 26;    // Ctrl+PgDn only: typed 26 is a character
inline constexpr std::uint8_t kCursorUp = 30;    // Ctrl+^, Up
inline constexpr std::uint8_t kCursorDown = 31;  // Ctrl+_, Down

// Not a command: the character code of Esc, taken as kEraseEntry.
inline constexpr std::uint8_t kEscape = 27;

}  // namespace quombel::edit_code
