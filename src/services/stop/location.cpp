/*
 * Keeps a view of the caller's file table and turns a call's source location into a block and line
 * by matching path ends.
 */
#include "services/stop/location.h"

namespace quombel {

void register_error_blocks(Services& services, std::span<const std::string_view> files) {
  services.stop.error_blocks = files;
}

ErrorLocation location_of(const StopState& stop, const std::source_location& site) {
  const std::string_view file = site.file_name();
  ErrorLocation location;
  location.position = static_cast<std::uint16_t>(site.line());
  for (std::size_t i = 0; i < stop.error_blocks.size(); ++i) {
    // The search runs on after a match, so the last matching entry counts; index 1 gives block 2.
    if (file.ends_with(stop.error_blocks[i])) location.block = static_cast<std::uint16_t>(i + 1);
  }
  return location;
}

}  // namespace quombel
