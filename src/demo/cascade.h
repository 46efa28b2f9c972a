#pragma once

#include "demo/demo_state.h"
#include "services/services.h"

namespace quombel {

// The texts the cascade writes.
inline constexpr std::string_view kCreditText = "Screen saver written by Zarnowquill";
inline constexpr std::string_view kDrugChangeText = "Changing the drug the computer in on!!!";

// One pass of the eight rules, in order: each draws its test number and fires
// when it equals drug. True when a rule ended the pass; false when none did
// (a sweep reset goes on to the later rules in the same pass).
bool run_cascade(Services& services, DemoState& state);

}  // namespace quombel
