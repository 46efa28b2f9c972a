#pragma once
// While the window is open the program waits in SDL's event wait, which
// knows nothing of the terminal, of standard input or of signals. A small
// thread watches those and wakes the wait with an event of its own when one
// of them has something. It fires once per arming: the main thread arms it
// before each wait and reads the descriptors itself afterwards.

#include <SDL.h>

#include <mutex>
#include <thread>

namespace quombel {

// The descriptors to watch in the next wait; -1 for none.
struct BridgeWatch {
  int terminal = -1;
  int input = -1;
  int wake = -1;
  friend bool operator==(const BridgeWatch&, const BridgeWatch&) = default;
};

struct EventBridge {
  std::thread thread;
  Uint32 event_type = 0;  // the wake-up event's type
  int control_read = -1;  // tells the thread to look at the shared fields again
  int control_write = -1;
  std::mutex mutex;  // guards the three fields below
  bool armed = false;
  bool stopping = false;
  BridgeWatch watch;
};

// Starts the thread; false when SDL has no event type left or no pipe or
// thread can be made.
bool start_event_bridge(EventBridge& bridge);
void stop_event_bridge(EventBridge& bridge);

// Arms the thread for one wake-up when any of these has something to read.
void arm_event_bridge(EventBridge& bridge, BridgeWatch watch);

bool is_bridge_event(const EventBridge& bridge, const SDL_Event& event);

}  // namespace quombel
