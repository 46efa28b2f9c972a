#pragma once
// What the keyboard and line input tests share: a started set of services on
// the in-memory platform, key presses by name, and the text rows of the
// picture read back through the font.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory/memory_platform.h"
#include "platform/pc_scan_codes.h"
#include "services/screen/picture.h"
#include "services/services.h"
#include "services/stop/stop.h"
#include "support/process_end.h"
#include "support/screen_reader.h"
#include "support/services_rig.h"

namespace quombel::testing {

inline KeyPress key(char c) {
  return KeyPress{static_cast<std::uint8_t>(c), 0};
}
inline KeyPress extended(std::uint8_t scan) {
  return KeyPress{0, scan};
}
inline const KeyPress kEnter = key('\r');
inline const KeyPress kCtrlBreak = KeyPress{0, 0};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { start(); }

  void start() { services = graphics_services(platform); }

  void press(const std::vector<KeyPress>& presses) {
    platform.keys.insert(platform.keys.end(), presses.begin(), presses.end());
  }
  void press(KeyPress one) { platform.keys.push_back(one); }
  void press(std::string_view text) { press(keys_of(text)); }

  std::string row(int r) const { return row_text(*services, r); }

  MemoryPlatform platform;
  std::unique_ptr<Services> services;
};

}  // namespace quombel::testing
