#pragma once
// The keys every window backend must make the same PC presses of, named by
// their X keysym names: each backend's test maps a name to its own codes
// (SDL's scan and key codes, Windows' virtual-key and scan codes) and checks
// the whole table. A case is either a press or a key whose character the
// text that follows carries (typed).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace quombel {

struct KeyTableModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;  // the left Alt
  bool num_lock = false;
};

struct KeyTableCase {
  std::string_view key;
  KeyTableModifiers modifiers;
  std::optional<KeyPress> press;
  bool typed = false;
};

namespace key_table {

constexpr KeyTableModifiers plain{};
constexpr KeyTableModifiers shift{true, false, false, false};
constexpr KeyTableModifiers ctrl{false, true, false, false};
constexpr KeyTableModifiers alt{false, false, true, false};
constexpr KeyTableModifiers num{false, false, false, true};
constexpr KeyTableModifiers num_shift{true, false, false, true};
constexpr KeyTableModifiers num_ctrl{false, true, false, true};
constexpr KeyTableModifiers num_alt{false, false, true, true};

constexpr KeyPress ext(int scan) {
  return KeyPress{0, static_cast<std::uint8_t>(scan)};
}
constexpr KeyPress chr(int code) {
  return KeyPress{static_cast<std::uint8_t>(code), 0};
}

}  // namespace key_table

inline std::vector<KeyTableCase> key_table_cases() {
  using namespace key_table;
  const auto typed = [](std::string_view key, KeyTableModifiers modifiers) {
    return KeyTableCase{key, modifiers, std::nullopt, true};
  };
  const auto none = [](std::string_view key, KeyTableModifiers modifiers) {
    return KeyTableCase{key, modifiers, std::nullopt, false};
  };
  return {
      typed("a", plain),
      typed("a", shift),
      typed("1", plain),
      typed("space", plain),
      {"a", ctrl, chr(1)},
      {"z", ctrl, chr(26)},
      {"a", alt, ext(30)},
      {"m", alt, ext(50)},
      {"1", alt, ext(120)},
      {"2", ctrl, ext(3)},
      {"minus", alt, ext(130)},
      {"bracketleft", ctrl, chr(27)},
      {"space", ctrl, chr(' ')},
      {"Return", plain, chr(13)},
      {"Return", ctrl, chr(10)},
      {"Return", alt, ext(28)},
      {"KP_Enter", plain, chr(13)},
      {"KP_Enter", alt, ext(166)},
      {"Escape", plain, chr(27)},
      {"Escape", alt, ext(1)},
      {"BackSpace", plain, chr(8)},
      {"BackSpace", ctrl, chr(127)},
      {"BackSpace", alt, ext(14)},
      {"Tab", plain, chr(9)},
      {"Tab", shift, ext(15)},
      {"Tab", ctrl, ext(148)},
      {"Tab", alt, ext(165)},
      {"F1", plain, ext(59)},
      {"F1", shift, ext(84)},
      {"F1", ctrl, ext(94)},
      {"F1", alt, ext(104)},
      {"F10", plain, ext(68)},
      {"F11", plain, ext(133)},
      {"F12", alt, ext(140)},
      {"Home", plain, ext(71)},
      {"Home", ctrl, ext(119)},
      {"Home", alt, ext(151)},
      {"Up", plain, ext(72)},
      {"Prior", plain, ext(73)},
      {"Left", plain, ext(75)},
      {"Right", ctrl, ext(116)},
      {"End", plain, ext(79)},
      {"Down", alt, ext(160)},
      {"Next", plain, ext(81)},
      {"Insert", plain, ext(82)},
      {"Delete", plain, ext(83)},
      {"Delete", ctrl, ext(147)},
      {"Home", shift, ext(71)},
      // The keypad: NumLock on types digits, Shift turns it round, Ctrl gives
      // the cursor keys' Ctrl codes, Alt gives nothing.
      typed("KP_7", num),
      {"KP_7", num_shift, ext(71)},
      {"KP_7", num_ctrl, ext(119)},
      none("KP_7", num_alt),
      {"KP_7", plain, ext(71)},
      {"KP_7", shift, chr('7')},
      {"KP_2", plain, ext(80)},
      {"KP_0", plain, ext(82)},
      {"KP_Decimal", plain, ext(83)},
      typed("KP_Decimal", num),
      none("KP_5", plain),
      {"KP_5", shift, chr('5')},
      typed("KP_Divide", plain),
      {"KP_Divide", alt, ext(164)},
      {"KP_Divide", ctrl, ext(149)},
      {"KP_Multiply", ctrl, ext(150)},
      {"KP_Subtract", alt, ext(74)},
      {"KP_Add", ctrl, ext(144)},
      {"Print", ctrl, ext(114)},
      {"Pause", ctrl, KeyPress{0, 0}},
      none("Pause", plain),
  };
}

// The case as a failure names it.
inline std::string key_table_label(const KeyTableCase& c) {
  return std::string(c.key) + (c.modifiers.shift ? " +shift" : "") +
         (c.modifiers.ctrl ? " +ctrl" : "") + (c.modifiers.alt ? " +alt" : "") +
         (c.modifiers.num_lock ? " (NumLock on)" : "");
}

}  // namespace quombel
