#pragma once
// A Wayland keyboard's keys named as a PC keyboard's: the key by the keysym
// its layout puts at its first level (the same on every layout for the keys
// that do not type), a typing key also by its place on a US keyboard, found
// from its evdev code. What the key types comes from xkbcommon's text.

#include <xkbcommon/xkbcommon.h>

#include <cstdint>

#include "platform/keys/key_down.h"

namespace quombel {

// The character the key at this evdev code types unshifted on a US keyboard;
// 0 for a key that types none there.
char us_character_at(std::uint32_t evdev_code);

// The PC key a key down is: its first-level keysym, and for a typing key the
// character at its place on a US keyboard (see main_block_key).
PcKey pc_key_of(xkb_keysym_t first_level, char us_character);

}  // namespace quombel
