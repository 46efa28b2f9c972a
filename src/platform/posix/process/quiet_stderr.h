#pragma once
// Some libraries a backend loads (SDL's sound and Wayland client libraries)
// print their own complaints to standard error while they look for a device.
// The program reports what it needs to itself, so their talk is hidden while
// they are being started.

namespace quombel {

// Sends standard error to /dev/null from construction to destruction.
struct QuietStderr {
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

  int saved = -1;  // the real standard error, or -1 when it could not be set aside
};

}  // namespace quombel
