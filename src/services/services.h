#pragma once
// The services' records for one run, and the platform they run on. Every
// service operation takes this record first.

#include "platform/platform.h"
#include "services/numbers/number_state.h"
#include "services/screen/screen_state.h"
#include "services/stop/stop_state.h"

namespace quombel {

struct Services {
  explicit Services(Platform& p) : platform(p) {}
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  Platform& platform;
  StopState stop;
  NumberState numbers;
  ScreenState screen;
  TextState text;
};

}  // namespace quombel
