#pragma once
// A Platform over the shared runtime: the seam's key queue and waits handed
// to runtime.h once, for every backend that keeps one, which then fills in
// its system's side, the rest of the seam and the hooks.

#include <optional>

#include "platform/platform.h"
#include "platform/runtime/runtime.h"

namespace quombel {

class RuntimePlatform : public Platform, protected RuntimeHooks {
 public:
  explicit RuntimePlatform(const RuntimeWays& ways) {
    runtime_.hooks = this;
    runtime_.ways = ways;
  }
  RuntimePlatform(const RuntimePlatform&) = delete;
  RuntimePlatform& operator=(const RuntimePlatform&) = delete;

  // A screen saver's keys are not the program's, so no one answers it.
  bool someone_can_answer() override { return !runtime_.ways.saver; }

  std::optional<KeyPress> peek_key() override { return quombel::peek_key(runtime_); }
  void pop_key() override { quombel::pop_key(runtime_); }
  void wait_key() override { quombel::wait_key(runtime_); }
  void discard_keys() override { quombel::discard_keys(runtime_); }
  void wait_until(MonotonicTime deadline) override { quombel::wait_until(runtime_, deadline); }
  void pause_until(MonotonicTime deadline) override { quombel::pause_until(runtime_, deadline); }

 protected:
  MonotonicTime read_clock() override { return now(); }
  bool outside_request() override { return close_requested() || termination_signal() != 0; }

  Runtime runtime_;
};

}  // namespace quombel
