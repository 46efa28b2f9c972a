// quombel: a screen saver with a mind of its own.

#include <cstdio>
#include <memory>
#include <new>

#include "demo/flow.h"
#include "platform/desktop/desktop_platform.h"
#include "services/services.h"
#include "services/stop/stop.h"

int main() {
  std::unique_ptr<quombel::Platform> platform;
  std::unique_ptr<quombel::Services> services;
  try {
    platform = quombel::make_desktop_platform();
    services = std::make_unique<quombel::Services>(*platform);
    quombel::run_demo(*services);
  } catch (const std::bad_alloc&) {
    // Without a platform there is no terminal to give back, only a line to write.
    if (!platform) {
      std::fwrite(quombel::kOutOfMemoryLine.data(), 1, quombel::kOutOfMemoryLine.size(), stdout);
      return quombel::kOutOfMemoryStatus;
    }
    quombel::out_of_memory_stop(*platform, services.get());
  }
}
