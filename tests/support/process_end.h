#pragma once
// How a call on the in-memory platform ended: the exit status it ended the
// process with, or nothing when it returned.

#include <optional>

#include "platform/memory/memory_platform.h"

namespace quombel::testing {

template <typename Call>
std::optional<int> exit_status_of(Call&& call) {
  try {
    call();
  } catch (const ProcessEnded& ended) {
    return ended.status;
  }
  return std::nullopt;
}

}  // namespace quombel::testing
