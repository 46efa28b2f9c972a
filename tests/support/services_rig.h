#pragma once
// Services on the in-memory platform as a run has them once the graphics
// screen is up, and key presses typed as text.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/memory/memory_platform.h"
#include "services/screen/screen_mode.h"
#include "services/services.h"
#include "services/stop/stop.h"

namespace quombel::testing {

// Console facts taken from the platform as the test set them, graphics on.
inline std::unique_ptr<Services> graphics_services(MemoryPlatform& platform) {
  auto services = std::make_unique<Services>(platform);
  start_stop_service(*services);
  enter_graphics_mode(*services);
  return services;
}

// Character keys, one press per character of text.
inline std::vector<KeyPress> keys_of(std::string_view text) {
  std::vector<KeyPress> presses;
  for (const char c : text) presses.push_back(KeyPress{static_cast<std::uint8_t>(c), 0});
  return presses;
}

}  // namespace quombel::testing
