#pragma once
// Where an error arose, as its line shows it: the block of the demonstration's
// file that made the call, and the call's line.

#include <cstdint>
#include <source_location>
#include <span>
#include <string_view>

#include "services/services.h"

namespace quombel {

// The demonstration's call during which an error arose: a block for its source
// file and the line of the call. Printed as two four-digit hex numbers.
struct ErrorLocation {
  std::uint16_t block = 0;
  std::uint16_t position = 0;
  friend bool operator==(const ErrorLocation&, const ErrorLocation&) = default;
};

// The files whose calls count as blocks, named by the end of their paths: a
// call from files[n - 1] is block n, a call from any other file block 0. The
// table is the caller's and must outlive the run; until one is registered
// every block is 0.
void register_error_blocks(Services& services, std::span<const std::string_view> files);

// The block of the site's file, and the site's line as the position.
ErrorLocation location_of(const StopState& stop, const std::source_location& site);

}  // namespace quombel
