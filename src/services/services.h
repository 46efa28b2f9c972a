#pragma once
// The services' records for one run, and the platform they run on. Every
// service operation takes this record first. The services, a folder each:
// stop/ ends the run (the normal end, an error, the break key) and holds the
// error numbers; numbers/ converts and draws random numbers; screen/ draws the
// picture and its text; input/ reads keys and edits a line of input. They
// call the platform only through platform/platform.h.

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
