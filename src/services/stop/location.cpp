#include <array>
#include <string_view>

#include "services/stop/stop.h"

namespace quombel {

namespace {

// The demonstration's source files, each a block of the error location.
constexpr std::array<std::string_view, 3> kBlocks = {"demo/flow.cpp", "demo/cascade.cpp",
                                                     "demo/idle_delay.cpp"};

}  // namespace

ErrorLocation location_of(const std::source_location& site) {
  const std::string_view file = site.file_name();
  ErrorLocation location;
  location.position = static_cast<std::uint16_t>(site.line());
  for (std::size_t i = 0; i < kBlocks.size(); ++i) {
    if (file.ends_with(kBlocks[i])) location.block = static_cast<std::uint16_t>(i + 1);
  }
  return location;
}

}  // namespace quombel
