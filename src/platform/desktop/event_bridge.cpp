/*
 * A helper thread sleeps in poll on a control pipe and, while armed, on the descriptors it was
 * given, and turns readiness there into one SDL event. Arming and stopping change the shared
 * fields under the mutex, then write to the control pipe so that the thread leaves poll and reads
 * them afresh. The watched bytes themselves are left unread here.
 */
#include "platform/desktop/event_bridge.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace quombel {

namespace {

void poke(const EventBridge& bridge) {
  const char byte = 1;
  while (write(bridge.control_write, &byte, 1) < 0 && errno == EINTR) {
  }
}

void drain(int fd) {
  char bytes[64];
  while (read(fd, bytes, sizeof bytes) > 0) {
  }
}

void run_bridge(EventBridge& bridge) {
  for (;;) {
    pollfd fds[4];
    nfds_t count = 0;
    fds[count++] = pollfd{bridge.control_read, POLLIN, 0};
    {
      std::lock_guard<std::mutex> lock(bridge.mutex);
      if (bridge.stopping) return;
      if (bridge.armed) {
        for (const int fd : {bridge.watch.terminal, bridge.watch.input, bridge.watch.wake}) {
          if (fd >= 0) fds[count++] = pollfd{fd, POLLIN, 0};
        }
      }
    }
    if (poll(fds, count, -1) < 0) continue;  // interrupted by a signal: look again
    // The control pipe is in slot 0 and goes first: the fields may have changed since the
    // descriptors were gathered, so they are gathered again.
    if (fds[0].revents != 0) {
      drain(bridge.control_read);
      continue;
    }
    bool ready = false;
    for (nfds_t i = 1; i < count; ++i) ready = ready || fds[i].revents != 0;
    if (!ready) continue;
    std::lock_guard<std::mutex> lock(bridge.mutex);
    if (!bridge.armed) continue;
    // Disarmed before the push: a descriptor stays ready until someone reads it, and an armed
    // thread would push event after event.
    bridge.armed = false;
    SDL_Event event{};
    event.type = bridge.event_type;
    SDL_PushEvent(&event);
  }
}

}  // namespace

bool start_event_bridge(EventBridge& bridge) {
  if (bridge.thread.joinable()) return true;
  if (bridge.event_type == 0) {
    const Uint32 type = SDL_RegisterEvents(1);
    if (type == static_cast<Uint32>(-1)) return false;
    bridge.event_type = type;
  }
  int fds[2];
  // Non-blocking, so that drain ends at an empty pipe instead of holding the thread there.
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  bridge.control_read = fds[0];
  bridge.control_write = fds[1];
  bridge.armed = false;
  bridge.stopping = false;
  try {
    bridge.thread = std::thread(run_bridge, std::ref(bridge));
  } catch (const std::system_error&) {
    close(fds[0]);
    close(fds[1]);
    bridge.control_read = bridge.control_write = -1;
    return false;
  }
  return true;
}

void stop_event_bridge(EventBridge& bridge) {
  if (!bridge.thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(bridge.mutex);
    bridge.stopping = true;
  }
  poke(bridge);
  // The lock is already released, as the thread needs it to see stopping; the pipe is closed only
  // once nobody polls it.
  bridge.thread.join();
  close(bridge.control_read);
  close(bridge.control_write);
  bridge.control_read = bridge.control_write = -1;
}

void arm_event_bridge(EventBridge& bridge, BridgeWatch watch) {
  if (!bridge.thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(bridge.mutex);
    if (bridge.armed && bridge.watch == watch) return;  // armed as asked already
    bridge.armed = true;
    bridge.watch = watch;
  }
  poke(bridge);
}

bool is_bridge_event(const EventBridge& bridge, const SDL_Event& event) {
  return bridge.event_type != 0 && event.type == bridge.event_type;
}

}  // namespace quombel
