#pragma once
// The scan codes of a PC keyboard's extended presses (character code 0), as
// the keyboard reader sorts them and every backend's key tables give them.
// One name for each, so that the reader and the tables cannot drift apart.
// Where a run of keys has consecutive codes, its first and last are named.

#include <cstdint>

namespace quombel {

using ScanCode = std::uint8_t;

// Alt with a key of the main block, and the few plain keys that give codes.
inline constexpr ScanCode kScanAltEsc = 1;
inline constexpr ScanCode kScanCtrl2 = 3;  // Ctrl+2, the NUL character
inline constexpr ScanCode kScanAltBackspace = 14;
inline constexpr ScanCode kScanShiftTab = 15;
inline constexpr ScanCode kScanAltQ = 16;  // Alt+Q to Alt+P, the top letter row
inline constexpr ScanCode kScanAltP = 25;
inline constexpr ScanCode kScanAltLeftBracket = 26;
inline constexpr ScanCode kScanAltRightBracket = 27;
inline constexpr ScanCode kScanAltEnter = 28;
inline constexpr ScanCode kScanAltA = 30;  // Alt+A to Alt+L, the middle letter row
inline constexpr ScanCode kScanAltL = 38;
inline constexpr ScanCode kScanAltSemicolon = 39;
inline constexpr ScanCode kScanAltQuote = 40;
inline constexpr ScanCode kScanAltBackquote = 41;
inline constexpr ScanCode kScanAltBackslash = 43;
inline constexpr ScanCode kScanAltZ = 44;  // Alt+Z to Alt+M, the bottom letter row
inline constexpr ScanCode kScanAltM = 50;
inline constexpr ScanCode kScanAltComma = 51;
inline constexpr ScanCode kScanAltPeriod = 52;
inline constexpr ScanCode kScanAltSlash = 53;
inline constexpr ScanCode kScanAlt1 = 120;  // Alt+1 to Alt+=, the number row
inline constexpr ScanCode kScanAltEquals = 131;

// The function keys: F1 to F10 in a run for each modifier, F11 and F12 apart.
inline constexpr ScanCode kScanF1 = 59;
inline constexpr ScanCode kScanF10 = 68;
inline constexpr ScanCode kScanShiftF1 = 84;
inline constexpr ScanCode kScanCtrlF1 = 94;
inline constexpr ScanCode kScanAltF1 = 104;
inline constexpr ScanCode kScanAltF10 = 113;
inline constexpr ScanCode kScanF11 = 133;
inline constexpr ScanCode kScanF12 = 134;
inline constexpr ScanCode kScanShiftF11 = 135;
inline constexpr ScanCode kScanCtrlF11 = 137;
inline constexpr ScanCode kScanAltF11 = 139;
inline constexpr ScanCode kScanAltF12 = 140;

// The cursor and editing keys, plain, with Ctrl and with Alt.
inline constexpr ScanCode kScanHome = 71;
inline constexpr ScanCode kScanUp = 72;
inline constexpr ScanCode kScanPgUp = 73;
inline constexpr ScanCode kScanLeft = 75;
inline constexpr ScanCode kScanKeypad5 = 76;  // the keypad's 5 with NumLock off
inline constexpr ScanCode kScanRight = 77;
inline constexpr ScanCode kScanEnd = 79;
inline constexpr ScanCode kScanDown = 80;
inline constexpr ScanCode kScanPgDn = 81;
inline constexpr ScanCode kScanIns = 82;
inline constexpr ScanCode kScanDel = 83;
inline constexpr ScanCode kScanCtrlLeft = 115;
inline constexpr ScanCode kScanCtrlRight = 116;
inline constexpr ScanCode kScanCtrlEnd = 117;
inline constexpr ScanCode kScanCtrlPgDn = 118;
inline constexpr ScanCode kScanCtrlHome = 119;
inline constexpr ScanCode kScanCtrlPgUp = 132;
inline constexpr ScanCode kScanCtrlUp = 141;
inline constexpr ScanCode kScanCtrlDown = 145;
inline constexpr ScanCode kScanCtrlIns = 146;
inline constexpr ScanCode kScanCtrlDel = 147;
inline constexpr ScanCode kScanAltHome = 151;
inline constexpr ScanCode kScanAltUp = 152;
inline constexpr ScanCode kScanAltPgUp = 153;
inline constexpr ScanCode kScanAltLeft = 155;
inline constexpr ScanCode kScanAltRight = 157;
inline constexpr ScanCode kScanAltEnd = 159;
inline constexpr ScanCode kScanAltDown = 160;
inline constexpr ScanCode kScanAltPgDn = 161;
inline constexpr ScanCode kScanAltIns = 162;
inline constexpr ScanCode kScanAltDel = 163;

// The keypad's operators with Alt and Ctrl, and the other keys' own codes.
inline constexpr ScanCode kScanAltKeypadMultiply = 55;
inline constexpr ScanCode kScanAltKeypadMinus = 74;
inline constexpr ScanCode kScanAltKeypadPlus = 78;
inline constexpr ScanCode kScanCtrlKeypadMinus = 142;
inline constexpr ScanCode kScanCtrlKeypadPlus = 144;
inline constexpr ScanCode kScanCtrlKeypadDivide = 149;
inline constexpr ScanCode kScanCtrlKeypadMultiply = 150;
inline constexpr ScanCode kScanAltKeypadDivide = 164;
inline constexpr ScanCode kScanAltKeypadEnter = 166;
inline constexpr ScanCode kScanCtrlPrtSc = 114;
inline constexpr ScanCode kScanCtrlTab = 148;
inline constexpr ScanCode kScanAltTab = 165;

}  // namespace quombel
